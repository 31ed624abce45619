/*
 * Feeds hand-built byte sequences to CTouchBoardParser and compares the callbacks it makes, as
 * text and in order, with an expected list. RecordingSink turns the reported callbacks into
 * strings, so a missing, extra or misplaced event fails the comparison. Status bytes with the top
 * bit set open packets, while 0x01 opens a reply line that a carriage return closes. The fixture
 * supplies a clock that moves only when told to and resets the global flags that steer the parser.
 * Settings such as the raw length or the remote filter have to be in place before the bytes that
 * depend on them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CBoardHost.h"
#include "CTouchBoardParser.h"
#include "Ticks.h"

namespace {

// Writes down everything the parser hands on, one line each.
class RecordingSink : public CTouchBoardParser::Sink {
public:
    std::vector<std::string> events;

    void Pen_Interrupt(bool down, int x, int y) override {
        events.push_back(std::string(down ? "down " : "up ") + std::to_string(x) + "," + std::to_string(y));
    }
    // A code of 0 is written as "#0", since the character itself would put an invisible NUL into
    // the event. The text is built from pointer and length, so control bytes among raw data, such
    // as 0x01, stay in it.
    void Response_Interrupt(UInt16 code, UInt8* data, int length) override {
        std::string text(reinterpret_cast<char*>(data), std::size_t(length));
        events.push_back("reply " + (code ? std::string(1, char(code)) : std::string("#0")) + " [" + text + "]");
    }
    void Button_Interrupt(EBoardAction action) override { events.push_back("button " + std::to_string(int(action))); }
    void TouchPad_Interrupt(int dx, int dy, bool b1, bool b2) override {
        events.push_back("pad " + std::to_string(dx) + " " + std::to_string(dy) + (b1 ? " 1" : " 0") +
                         (b2 ? "1" : "0"));
    }
    void StartPenRestore(EBoardAction action) override { events.push_back("restore " + std::to_string(int(action))); }
    // Leaves no trace in the log, so the expected lists say nothing about cancelled restores.
    void CancelPenRestore() override {}
};

using Bytes = std::vector<UInt8>;

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }
// The left operand is taken by value, so joining packets leaves a shared one such as `pen`
// unchanged for the next case.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class TouchBoardParserTest : public ::testing::Test {
protected:
    // These are globals that outlive both parser and fixture. A filter left at 2, for example,
    // would make later tests in the same process lose events from device 1.
    void TearDown() override {
        gMerrowindRemoteIDFilter = 0;
        gHackIsMerrowindErasing = 0;
        gHackCorvaneInStillDownLoop = 0;
    }
    FakeClock clock{1000};
};

struct Case {
    const char* name;
    Bytes bytes;
    // How many raw bytes are to follow the status reply. With 0 the reply is reported at its
    // carriage return; otherwise it is held back until that many bytes have come.
    int expectedRaw;
    std::vector<std::string> events;
};

}  // namespace

TEST_F(TouchBoardParserTest, DecodesReplyAndPacketTablesInOneReadAndByteByByte) {
    // Coordinates come low part first, seven bits to a byte: x = 0x64 + 128 * 0 = 100 and y = 0x48
    // + 128 * 1 = 200. The largest value is therefore 127 + 128 * 127 = 16383, as in the pen-up
    // case.
    const Bytes pen = {0xC0, 0x64, 0x00, 0x48, 0x01};  // x 100, y 200
    // Several literals are split after \x01 because a hex escape swallows the hex digits that
    // follow it: "\x01AB" would be read as one escape, not as three characters.
    const std::vector<Case> cases = {
        {"status reply", {0x01, '0', 0x0D}, 0, {"reply 0 []"}},
        {"positive status", {0x01, '1', 0x0D}, 0, {"reply 1 []"}},
        {"data reply", Text("\x01VB12\r"), 0, {"reply #0 [VB12]"}},
        {"two-character data", Text("\x01QO\r"), 0, {"reply #0 [QO]"}},
        {"pen down", pen, 0, {"down 100,200"}},
        {"pen up", {0x80, 0x7F, 0x7F, 0x7F, 0x7F}, 0, {"up 16383,16383"}},
        {"other status is up", {0x84, 0x01, 0x02, 0x03, 0x04}, 0, {"up 257,515"}},
        {"pen packet ends a reply line",
         Text("\x01"
              "AB") +
             pen +
             Text("\x01"
                  "0\r"),
         0,
         {"down 100,200", "reply 0 []"}},
        {"remote button ends a reply line",
         Text("\x01"
              "AB") +
             Bytes{0x82, 28},
         0,
         {"button 35"}},
        {"SOH restarts a reply",
         Text("\x01"
              "ABC\x01"
              "0\r"),
         0,
         {"reply 0 []"}},
        {"one-byte packet ignored", {0x81, 0x01, '0', 0x0D}, 0, {"reply 0 []"}},
        {"touch pad", {0x83, 0x02, 0xFE}, 0, {"pad -64 -1 00"}},
        {"remote eraser", {0x82, 0x08}, 0, {"button 5"}},
        {"remote code without action", {0x82, 0x09}, 0, {}},
        {"run-on status comes late",
         pen + Bytes{0x10, 0xC0, 0x20, 0x30, 0x40},
         0,
         {"down 100,200", "down " + std::to_string(0x10 + 128 * 0x20) + "," + std::to_string(0x30 + 128 * 0x40)}},
        {"reply after a pen-down sample",
         pen + Text("\x01"
                    "0\r"),
         0,
         {"down 100,200", "reply 0 []"}},
        {"raw byte after the status",
         Text("\x01"
              "0\r0"),
         1,
         {"reply 0 [0]"}},
        {"repeated status before raw bytes",
         Text("\x01"
              "0\r\x01"
              "0\rABCD"),
         4,
         {"reply 0 [ABCD]"}},
        {"raw bytes are taken as they come",
         Text("\x01"
              "0\r\x01"
              "0\r"),
         2,
         {"reply 0 [\x01"
          "0]"}},
    };
    for (const Case& c : cases) {
        // A serial read may end in the middle of a packet, so the same bytes must give the same
        // events when state has to survive between Parse calls.
        for (bool byteByByte : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (byteByByte ? " byte by byte" : " in one read"));
            RecordingSink sink;
            CTouchBoardParser parser(sink);
            parser.SetExpectedRawLength(c.expectedRaw);
            if (byteByByte) {
                for (UInt8 b : c.bytes) parser.Parse(&b, 1);
            } else {
                parser.Parse(c.bytes.data(), int(c.bytes.size()));
            }
            EXPECT_EQ(sink.events, c.events);
            // TearDown runs only after the whole table, and this flag does not belong to the
            // parser, so it is cleared here to keep one case from affecting the next.
            gHackIsMerrowindErasing = 0;
        }
    }
}

// After a pen-up sample the parser is idle again; only a pen-down sample may
// run on into a packet whose status byte comes after its first byte.
TEST_F(TouchBoardParserTest, APenUpStatusReturnsToIdleWhileAPenDownMayRunOn) {
    // As a run-on, 0x05 is the low part of x and arrives before the status 0xC0: x = 5 + 128 * 6 =
    // 773, y = 7 + 128 * 8 = 1031. After a pen-up, 0x05 is ignored and 0xC0 opens an ordinary
    // packet, which lacks its fourth coordinate byte and so reports nothing.
    const Bytes runOn = {0x05, 0xC0, 0x06, 0x07, 0x08};
    RecordingSink afterUp, afterDown;
    CTouchBoardParser up(afterUp), down(afterDown);
    Bytes upThenRunOn = Bytes{0x80, 1, 0, 1, 0} + runOn;
    Bytes downThenRunOn = Bytes{0xC0, 1, 0, 1, 0} + runOn;
    up.Parse(upThenRunOn.data(), int(upThenRunOn.size()));
    down.Parse(downThenRunOn.data(), int(downThenRunOn.size()));
    EXPECT_EQ(afterUp.events, (std::vector<std::string>{"up 1,1"}));
    EXPECT_NE(up.GetState(), CTouchBoardParser::kPenRunOn);
    EXPECT_EQ(afterDown.events, (std::vector<std::string>{"down 1,1", "down " + std::to_string(5 + 128 * 6) + "," +
                                                                          std::to_string(7 + 128 * 8)}));
}

TEST_F(TouchBoardParserTest, CutsAnOverlongReplyAtTheLimit) {
    RecordingSink sink;
    CTouchBoardParser parser(sink);
    // Of the 1030 letters, 1024 are reported when the limit is hit and one is lost, which leaves
    // 1030 - 1025 = 5 for the carriage return to close.
    Bytes line = Text("\x01" + std::string(1030, 'a') + "\r");
    parser.Parse(line.data(), int(line.size()));
    ASSERT_EQ(sink.events.size(), 2u);
    EXPECT_EQ(sink.events[0], "reply #0 [" + std::string(1024, 'a') + "]");
    EXPECT_EQ(sink.events[1], "reply #0 [aaaaa]");  // the 1025th was lost

    // Raw bytes that never reach their announced length are dropped at the limit.
    RecordingSink raw;
    CTouchBoardParser rawParser(raw);
    // 2000 is beyond the 1024-byte limit, so the announced length can never be reached.
    rawParser.SetExpectedRawLength(2000);
    Bytes flood = Text(
                      "\x01"
                      "0\r") +
                  Bytes(1024, 'x');
    rawParser.Parse(flood.data(), int(flood.size()));
    EXPECT_TRUE(raw.events.empty());
    rawParser.SetExpectedRawLength(0);
    Bytes status = Text(
        "\x01"
        "0\r");
    rawParser.Parse(status.data(), int(status.size()));
    EXPECT_EQ(raw.events, (std::vector<std::string>{"reply 0 []"}));
}

TEST_F(TouchBoardParserTest, RemoteButtonsRepeatOnlyAfterThirtyTicksExceptTheEraser) {
    RecordingSink sink;
    CTouchBoardParser parser(sink);
    // The first three presses fall at ticks 1000, 1029 and 1059. The third is 30 ticks after the
    // dropped press and 59 after the first, so it passes whichever of them the wait is counted
    // from. Code 21 needs no wait because it differs from the code before it.
    auto press = [&](UInt8 code) {
        UInt8 packet[2] = {0x82, code};
        parser.Parse(packet, 2);
    };
    press(20);
    clock.AdvanceTicks(29);
    press(20);  // a repeat: dropped
    clock.AdvanceTicks(30);
    press(20);
    press(8);
    press(8);
    press(21);
    EXPECT_EQ(sink.events,
              (std::vector<std::string>{"button 140", "button 140", "button 5", "button 5", "button 141"}));
}

TEST_F(TouchBoardParserTest, FiltersRemotesByDeviceNumber) {
    gMerrowindRemoteIDFilter = 2;
    RecordingSink sink;
    CTouchBoardParser parser(sink);
    // The low two bits of the status tell a button packet (2) from a touch pad packet (3), and the
    // device number sits above them: 0x86 is 0x82 + 4 * 1, device 1, and 0x8A is 0x82 + 4 * 2,
    // device 2.
    const Bytes packets = {0x86, 26, 0x8A, 27, 0x82, 28, 0x87, 0x02, 0xFE, 0x8B, 0x02, 0xFE};
    parser.Parse(packets.data(), int(packets.size()));
    // Device 1 is refused, device 2 and device 0 pass.
    EXPECT_EQ(sink.events, (std::vector<std::string>{"button 34", "button 35", "pad -64 -1 00"}));
    EXPECT_TRUE(CTouchBoardParser::RemoteEventPassesFilter(0));
    EXPECT_FALSE(CTouchBoardParser::RemoteEventPassesFilter(3));
}

TEST_F(TouchBoardParserTest, RemoteEraserReturnsToTheLastRemotePenWhenThePenLifts) {
    RecordingSink sink;
    CTouchBoardParser parser(sink);
    // Two rounds of eraser press and pen lift. The first restore names action 35 although these
    // bytes have chosen no pen yet; code 25 then picks action 32, which the second restore names.
    // The lift also clears the erasing flag, so a later pen-up asks for no restore.
    const Bytes bytes = {0x82, 8, 0xC0, 1, 0, 1, 0, 0x80, 1, 0, 1, 0, 0x82, 25, 0x82, 8, 0x80, 2, 0, 2, 0};
    parser.Parse(bytes.data(), int(bytes.size()));
    EXPECT_EQ(sink.events, (std::vector<std::string>{"button 5", "down 1,1", "up 1,1", "restore 35", "button 32",
                                                     "button 5", "up 2,2", "restore 32"}));
    EXPECT_EQ(gHackIsMerrowindErasing.load(), 0);
}

TEST_F(TouchBoardParserTest, WhileAViewTracksTheMouseOnlyTheEraserActs) {
    gHackCorvaneInStillDownLoop = 1;
    RecordingSink sink;
    CTouchBoardParser parser(sink);
    const Bytes bytes = {0x82, 23, 0x82, 8};
    parser.Parse(bytes.data(), int(bytes.size()));
    EXPECT_EQ(sink.events, (std::vector<std::string>{"button 5"}));
}
