/*
 * Feeds single lines from the panel application to ParseMerrowindEvent and checks its three
 * results: the event, the reason for a refusal, and whether the line ends the wait for a board
 * list. An unknown word gives neither event nor reason, which keeps ignored lines apart from
 * refused ones. The end of the wait is independent of both, since even a refused list sets it.
 */
#include <gtest/gtest.h>

#include "MerrowindEvent.h"

TEST(MerrowindEvent, ReadsABoardListWithBothKindsOfBoard) {
    // After the count, each board takes eight fields: name, device, four extents, width and
    // height. The first board's extents are all 0, which is accepted for a remote receiver, though
    // a touch board without width is refused further down.
    MerrowindParse p = ParseMerrowindEvent(
        "eBoardList|2|Interactive Panel|usbmodem1|0|0|0|0|40|30|Veltra 77|ttyUSB0|16000|100|200|15000|77|48|\n");
    ASSERT_TRUE(p.event);
    EXPECT_TRUE(p.refusal.empty());
    EXPECT_TRUE(p.endsBoardListWait);
    ASSERT_EQ(p.event->boards.size(), 2u);
    const MerrowindBoard& panel = p.event->boards[0];
    EXPECT_TRUE(panel.IsRemoteReceiver());
    EXPECT_EQ(panel.device, "usbmodem1");
    EXPECT_EQ(panel.PortPath(), "/dev/usbmodem1");
    const MerrowindBoard& touch = p.event->boards[1];
    EXPECT_FALSE(touch.IsRemoteReceiver());
    EXPECT_EQ(touch.name, "Veltra 77");
    EXPECT_EQ(touch.WidthUnits(), 15800);   // |e3 - e1|
    EXPECT_EQ(touch.HeightUnits(), 14900);  // |e4 - e2|
    EXPECT_EQ(touch.width, 77);
    EXPECT_EQ(touch.height, 48);
}

TEST(MerrowindEvent, RemoteReceiverNamesAreExact) {
    // The match covers case as well: one letter in another case makes the board a touch board.
    EXPECT_TRUE((MerrowindBoard{"x-RR", "a"}.IsRemoteReceiver()));
    EXPECT_FALSE((MerrowindBoard{"x-rr", "a"}.IsRemoteReceiver()));
    EXPECT_FALSE((MerrowindBoard{"Interactive panel", "a"}.IsRemoteReceiver()));
}

TEST(MerrowindEvent, ListCountsBelowOneAndShortListsEndTheWait) {
    struct Case {
        const char* line;
        size_t boards;
    };
    // A negative count reads as an empty list, not as an error. In the last case three boards are
    // announced but the line ends after one complete entry, and that one is kept.
    const Case cases[] = {
        {"eBoardList|0|", 0},
        {"eBoardList|-3|", 0},
        {"eBoardList|3|B|ttyUSB0|1|1|100|100|10|10|", 1},  // fewer entries than the count
    };
    for (const Case& c : cases) {
        MerrowindParse p = ParseMerrowindEvent(c.line);
        ASSERT_TRUE(p.event) << c.line;
        EXPECT_TRUE(p.endsBoardListWait) << c.line;
        EXPECT_EQ(p.event->boards.size(), c.boards) << c.line;
    }
}

TEST(MerrowindEvent, ReleaseCarriesTheCalibrationAsTheProjectorReadsIt) {
    MerrowindParse p =
        ParseMerrowindEvent("eBoardReleased|B|ttyUSB0|16000|100|200|15000|77|48|1|2|10|20|30|40|50|60|-70|80|");
    ASSERT_TRUE(p.event);
    EXPECT_EQ(p.event->kind, EMerrowindEvent::BoardReleased);
    EXPECT_FALSE(p.endsBoardListWait);
    // In the line, 1 says that a calibration follows and 2 is the number of points, with four
    // numbers each, so eight follow. The projector's text repeats the count four times and then
    // takes the eight numbers as they are, negative ones included.
    EXPECT_EQ(p.event->projectionText, "2|2|2|2|10|20|30|40|50|60|-70|80|");

    // With the flag 0 no point count follows, and the projection text stays empty.
    MerrowindParse noCalibration = ParseMerrowindEvent("ReleasedOnStartUp|B|ttyUSB0|16000|100|200|15000|77|48|0|");
    ASSERT_TRUE(noCalibration.event);
    EXPECT_EQ(noCalibration.event->kind, EMerrowindEvent::ReleasedOnStartUp);
    EXPECT_EQ(noCalibration.event->projectionText, "");
}

TEST(MerrowindEvent, ExitEndsTheWaitAndUnknownWordsAreIgnored) {
    MerrowindParse exit = ParseMerrowindEvent("MerrowindExit|");
    ASSERT_TRUE(exit.event);
    EXPECT_EQ(exit.event->kind, EMerrowindEvent::Exit);
    EXPECT_TRUE(exit.endsBoardListWait);
    // This word comes without a closing bar and with a line end, and neither keeps it from being
    // recognized.
    MerrowindParse start = ParseMerrowindEvent("MerrowindStartUp\n");
    ASSERT_TRUE(start.event);
    EXPECT_EQ(start.event->kind, EMerrowindEvent::StartUp);
    MerrowindParse other = ParseMerrowindEvent("eSomethingElse|1|2|");
    EXPECT_FALSE(other.event);
    EXPECT_TRUE(other.refusal.empty());
}

TEST(MerrowindEvent, HostileLinesAreRefusedWithAReason) {
    // The calibration cases depend on their counts: 1|23| announces 23 points, 1|2|1|2|3|
    // announces two points but brings three of their eight numbers, and 1|1|1|2|3|99999| has one
    // complete point whose last number is too large. In the case without width, the first and
    // third extents are both 5, so their difference is 0.
    const char* lines[] = {
        "eBoardList|17|",                                               // count above the bound
        "eBoardList|999999999999|",                                     // count not a 32-bit number
        "eBoardList|many|",                                             // count not a number
        "eBoardList|1|B|../../etc/passwd|1|1|100|100|10|10|",           // device outside /dev
        "eBoardList|1|B|tty/USB0|1|1|100|100|10|10|",                   // device with a folder
        "eBoardList|1|B|.hidden|1|1|100|100|10|10|",                    // device starting with a dot
        "eBoardList|1|B|ttyUSB0|1|1|100|",                              // numbers cut short
        "eBoardList|1|B|ttyUSB0|1|1|100|100|10|10x|",                   // trailing junk in a number
        "eBoardList|1|B|ttyUSB0|1|1|99999|100|10|10|",                  // extent outside the raw range
        "eBoardList|1|B|ttyUSB0|1|1|100|100|0|10|",                     // zero inches
        "eBoardList|1|B|ttyUSB0|5|5|5|100|10|10|",                      // touch board of no width
        "eBoardReleased|B|ttyUSB0|1|1|100|100|10|10|",                  // calibration flag missing
        "eBoardReleased|B|ttyUSB0|1|1|100|100|10|10|1|23|",             // too many points
        "eBoardReleased|B|ttyUSB0|1|1|100|100|10|10|1|2|1|2|3|",        // points cut short
        "eBoardReleased|B|ttyUSB0|1|1|100|100|10|10|1|1|1|2|3|99999|",  // screen point out of range
        "eBoardReleased|B\x01|ttyUSB0|1|1|100|100|10|10|0|",            // control byte in the name
    };
    for (const char* line : lines) {
        MerrowindParse p = ParseMerrowindEvent(line);
        EXPECT_FALSE(p.event) << line;
        // The reason must be there too, as a missing event alone would also fit a line that was
        // merely ignored.
        EXPECT_FALSE(p.refusal.empty()) << line;
    }
    // A refused list still answers the request.
    EXPECT_TRUE(ParseMerrowindEvent("eBoardList|17|").endsBoardListWait);
}

TEST(MerrowindEvent, ReleaseWithoutNamesIsIgnored) {
    // The cases stop before the name, after the name but before the device, and at the bare word
    // without a bar. Only the missing event is checked here, not whether a reason is given.
    for (const char* line : {"eBoardReleased|", "eBoardReleased|OnlyName|", "ReleasedOnStartUp"}) {
        EXPECT_FALSE(ParseMerrowindEvent(line).event) << line;
    }
}
