// The laser board's rules that need no line: which adapters may use the
// modem lines, the laser time-out, board information, soft keys and sleep by
// carrier detect on a fake line-state port (a pseudo-terminal has no modem
// lines).
#include <gtest/gtest.h>

#include "BoardMessages.h"
#include "BoardRequestMessages.h"
#include "BoardSettings.h"
#include "CLaserBoard.h"
#include "CNimboBoard.h"
#include "EngineFixtures.h"
#include "Ticks.h"

namespace {

// The board decides by the driver's identifier what it may do with the modem lines, so a test
// picks the adapter by its name alone.
class AdapterPort : public FakeSerialPort {
public:
    explicit AdapterPort(std::string identifier) : mIdentifier(std::move(identifier)) {}
    CString GetDriverIdentifier() override { return CString(mIdentifier); }

private:
    std::string mIdentifier;
};

struct Settings : ABoardSettingsSource {
    SBoardSettings values;
    SBoardSettings GetBoardSettings() const override { return values; }
};

}  // namespace

// The two answers are independent: "usb-ftdi-19qw" waits for the pen but may not use the lines,
// and "KEYSPAN-29" is the reverse. Case does not matter, and the name "keyspan" is not enough by
// itself, as the last row shows.
TEST(LaserBoardRules, ModemLinesOnlyBehindKnownAdapters) {
    struct Row {
        const char* identifier;
        bool twiddle;
        bool waitForPenQuiet;
    };
    const Row rows[] = {
        {"usb-keyspan-usa19qw", true, true}, {"KEYSPAN-29", true, false},      {"usb-usa-49w", true, false},
        {"usb-ftdi-19qw", false, true},      {"keyspan-usa-18", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.identifier);
        AdapterPort port(row.identifier);
        CLaserBoard board(&port);
        EXPECT_EQ(board.AllowTwiddling(), row.twiddle);
        EXPECT_EQ(board.WaitsForPenQuiet(), row.waitForPenQuiet);
        // Behind an adapter that is not known, the request must not reach the port at all, hence a
        // count of calls and not a look at the line's level.
        board.SetGreenLED(true);
        EXPECT_EQ(port.rtsCalls, row.twiddle ? 1 : 0);
        // Only a wired carrier line is watched: otherwise a board at rest lets the loop sleep.
        EXPECT_EQ(board.TicksUntilOwnTimer(), row.twiddle ? CLaserBoard::kLineWatchTicks : LPeriodical::kNoDeadline);
    }
}

// Sleep comes from a change of the carrier line, not from its level, so the line has to be seen at
// 1 before a fall to 0 counts. A change right after the board went to sleep does not wake it; one
// seen 61 ticks later does.
TEST(LaserBoardRules, CarrierDetectEdgesPutTheBoardToSleepAndWakeIt) {
    FakeClock clock(1000);
    AdapterPort port("keyspan-usa-29");
    CLaserBoard board(&port);
    ASSERT_TRUE(board.AllowTwiddling());
    port.dcd = 1;
    EXPECT_FALSE(board.BoardRequestsSleep());  // the first look only learns the line
    port.dcd = 0;
    EXPECT_TRUE(board.BoardRequestsSleep());
    board.HandleStandby();
    EXPECT_TRUE(board.BoardIsAsleep());
    EXPECT_EQ(port.rts, 0);
    port.dcd = 1;
    EXPECT_FALSE(board.BoardRequestsWakeup());
    clock.AdvanceTicks(61);
    port.dcd = 0;
    EXPECT_TRUE(board.BoardRequestsWakeup());
}

TEST(LaserBoardRules, BehindA19QWAnEdgeWaitsUntilThePenIsQuiet) {
    FakeClock clock(1000);
    AdapterPort port("keyspan-USA19QW");
    CLaserBoard board(&port);
    ASSERT_TRUE(board.WaitsForPenQuiet());
    // Time passes first so that the look at the line below really takes place and learns the 1.
    // Without a learned level the later 0 would be no edge.
    clock.AdvanceTicks(700);
    port.dcd = 1;
    EXPECT_FALSE(board.BoardRequestsSleep());
    board.ColorPen_Interrupt(false, msg_BlackPen, 0, 0);
    // The line falls while the pen is busy. Since the detector is not asked then, it still
    // remembers 1 and finds the edge 600 ticks later; asking it and discarding the answer would
    // lose the edge.
    port.dcd = 0;
    EXPECT_FALSE(board.BoardRequestsSleep());  // the pen was just used: the detector is not asked
    clock.AdvanceTicks(600);
    EXPECT_TRUE(board.BoardRequestsSleep());  // the line is still low
}

TEST(LaserBoardRules, TheTimeOutIsSentOnlyWhenItChanges) {
    FakeSerialPort port;
    CLaserBoard board(&port);
    board.SetLaserTimeout(60);
    board.SetLaserTimeout(60);
    ASSERT_TRUE(port.Start());
    // Several passes, so that a second command for the repeated 60 would have the chance to show
    // up in what was sent.
    for (int i = 0; i < 3; ++i) board.PollCommands(), port.Idle();
    // 60 is 0x3C, sent as a word with its low byte first. The explicit length is needed because
    // the text contains a zero byte.
    EXPECT_EQ(port.Sent(), std::string("\xFF\x88\x3C\x00", 4));
    // While not ready a preference change only records the value.
    Settings settings;
    settings.values.mLaserTimeout = 75;
    BoardSettings::SetSource(&settings);
    board.PrefsChanged();
    // `settings` is local to this test, so the global pointer to it is taken back before it goes
    // out of scope.
    BoardSettings::SetSource(nullptr);
    EXPECT_EQ(board.GetLaserTimeout(), 75);
    port.Stop();
}

TEST(LaserBoardRules, BoardInformationWithAnEmptyAreaIsRefused) {
    FakeSerialPort port;
    CLaserBoard board(&port);
    // Five words, low byte first: left 100, top 200, right 100, bottom 6000 and a width of 7200
    // hundredths of an inch. Left equals right, so the area is empty.
    const unsigned char empty[10] = {100, 0, 200, 0, 100, 0, 0x70, 0x17, 0x20, 0x1C};
    board.HandleBoardInfo(empty, 10);
    EXPECT_FALSE(board.MetricsKnown());
    EXPECT_NE(board.GetBoardStatus(), kBoardReady);
    // The area is sound here, 8000 by 6000, but the width in inches is zero and no units per inch
    // could be worked out from it.
    const unsigned char zeroWidth[10] = {0, 0, 0, 0, 0x40, 0x1F, 0x70, 0x17, 0, 0};
    board.HandleBoardInfo(zeroWidth, 10);
    EXPECT_FALSE(board.MetricsKnown());
    board.HandleBoardInfo(zeroWidth, 4);
    EXPECT_FALSE(board.MetricsKnown());
    // The same area with a width of 7200 is accepted, so the refusals before it do not block a
    // later good answer.
    const unsigned char good[10] = {0, 0, 0, 0, 0x40, 0x1F, 0x70, 0x17, 0x20, 0x1C};
    board.HandleBoardInfo(good, 10);
    EXPECT_TRUE(board.MetricsKnown());
    EXPECT_EQ(board.GetBoardStatus(), kBoardReady);
}

// A command without a button of its own still maps to a message, msg_UnknownSoftKey, which lets
// the board answer the touch with a sound.
TEST(LaserBoardRules, SoftKeyCommandsMapToBoardButtons) {
    EXPECT_EQ(CLaserBoard::RemapSoftKeyCommand(FourCC("Prin")), msg_PrintButton);
    EXPECT_EQ(CLaserBoard::RemapSoftKeyCommand(FourCC("Snap")), msg_SnapshotButton);
    EXPECT_EQ(CLaserBoard::RemapSoftKeyCommand(FourCC("ShwB")), msg_ShowBoardButton);
    EXPECT_EQ(CLaserBoard::RemapSoftKeyCommand(FourCC("Help")), msg_UnknownSoftKey);
}

TEST(LaserBoardRules, NimboTimeOutIsATimeOutNotASuccess) {
    FakeClock clock(1000);
    CNimboBoardCommand nimbo(0x88, 1);
    CLaserBoardCommand laser(0x88, 1);
    FakeSerialPort port;
    nimbo.StartCommand(&port);
    laser.StartCommand(&port);
    // Both commands were started with a limit of one tick, so two ticks put both past it. The
    // laser command then counts as done and OK, the Nimbo one as timed out and not done.
    clock.AdvanceTicks(2);
    nimbo.Idle(&port);
    laser.Idle(&port);
    EXPECT_FALSE(nimbo.IsDone());
    EXPECT_TRUE(nimbo.TimedOut());
    EXPECT_TRUE(laser.IsDone());
    EXPECT_TRUE(laser.IsOK());
}

namespace {

// Refuses one board-button message and records what the board broadcasts.
class ButtonListener : public LListener {
public:
    MessageT refuse = 0;
    std::vector<MessageT> heard;
    void ListenToMessage(MessageT message, void* parameter) override {
        if (message == msg_AllowButtonMessage) {
            auto* asked = static_cast<SInt32*>(parameter);
            // The question is answered through its own parameter: setting it to 0 refuses the
            // button, leaving it alone allows it. The early return keeps questions out of `heard`.
            if (*asked == SInt32(refuse)) *asked = 0;
            return;
        }
        heard.push_back(message);
    }
};

// Clears the port first, so the result holds just the bytes sent since the last action. Polling
// hands the commands to the port and its Idle sends them, hence both in every pass.
std::string Sent(FakeSerialPort& port, CLaserBoard& board) {
    port.ClearSent();
    for (int i = 0; i < 3; ++i) {
        board.PollCommands();
        port.Idle();
    }
    return port.Sent();
}

}  // namespace

// Two things are checked for each key, the sound and the broadcast. FF 95 goes out for an accepted
// key and for an unknown one, but the unknown one broadcasts nothing; a refused key gives FF 96
// and no broadcast.
TEST(LaserBoardRules, SoftKeysSoundOnTheBoardAndARefusedOneSoundsTheError) {
    FakeSerialPort port;
    ASSERT_TRUE(port.Start());
    CLaserBoard board(&port);
    ButtonListener listener;
    board.AddListener(&listener);
    board.HandleBoardAction(msg_SnapshotButton);
    EXPECT_EQ(Sent(port, board), std::string("\xFF\x95", 2));
    EXPECT_EQ(listener.heard, (std::vector<MessageT>{msg_SnapshotButton}));
    listener.heard.clear();
    board.HandleBoardAction(msg_UnknownSoftKey);  // a 'Help' key: a sound, no message
    EXPECT_EQ(Sent(port, board), std::string("\xFF\x95", 2));
    EXPECT_TRUE(listener.heard.empty());
    listener.refuse = msg_PrintButton;
    board.HandleBoardAction(msg_PrintButton);
    EXPECT_EQ(Sent(port, board), std::string("\xFF\x96", 2));
    EXPECT_TRUE(listener.heard.empty());
    // The listener was declared after the board and is destroyed before it, so it is taken off the
    // board's list first.
    board.RemoveListener(&listener);
    port.Stop();
}
