// The touch board's hardware calibration from the program's view resource,
// with a simulated board on a pseudo-terminal: the board takes its two points,
// the dialog takes the four edges, writes them into the board's information
// record and restarts the board. Cancel, a refused edge set and a board that
// goes away end it without writing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "AlertIDs.h"
#include "AlertSink.h"
#include "AppTestSupport.h"
#include "BoardDialogSupport.h"
#include "CCalibrateTouchBoardDialog.h"
#include "CCarbonXSerialPort.h"
#include "CTouchBoard.h"
#include "CalibrationTestSupport.h"
#include "Events.h"
#include "TouchBoardSimProcess.h"

using namespace std::chrono_literals;
using namespace BoardDialogTest;

namespace {

// Calibrates a simulated touch board through the real dialog and checks both what the user is
// shown and what the board is sent. Open starts the board and keeps the record it reports; Run
// plays the steps against the blocking dialog. Drain collects the simulator's output lines, and
// Count searches them for the commands received. The steps follow the dialog by the beginning of
// its instruction text, so they depend on its wording and order. Two further tests check the edge
// rule and the measurement text without a board.
bool Says(LWindow& d, const std::string& start) { return CalibrationTest::TextOf(d, "Mess").rfind(start, 0) == 0; }

class TouchCalibration : public ::testing::Test {
protected:
    TouchCalibration() {
        DialogQt();
        MyRegisterClasses();
        // Comes after the program's own registration, so that the tracked version is the one left
        // under the dialog's class ID.
        CalibrationTest::TrackDialogs<CCalibrateTouchBoardDialog>();
        UViewResources::SetFolder("");
        sOpenDialog = nullptr;
    }
    ~TouchCalibration() override { sOpenDialog = nullptr; }

    void Open() {
        sim = std::make_unique<TouchBoardSimProcess>(std::vector<std::string>{"--interval", "2"});
        port = std::make_unique<CCarbonXSerialPort>(CCarbonSerialPort_portNameT{"sim", sim->PortPath(), ""});
        board = std::make_unique<CTouchBoard>(port.get());
        ASSERT_TRUE(board->Start(true));
        const auto until = std::chrono::steady_clock::now() + 10s;
        // No application loop runs here, so the board is given its time by hand until it is ready
        // or ten seconds have passed.
        while (!board->Ready() && std::chrono::steady_clock::now() < until) {
            board->SpendTime(EventRecord{});
            Drain();
        }
        ASSERT_TRUE(board->Ready());
        // Kept as the starting point for the record expected after a calibration.
        reported = board->GetBoardRecord();
    }
    // Takes lines until none arrives within 3 ms. They are added to those already received, so
    // counts cover the whole test since Open.
    void Drain() {
        while (auto line = sim->ReadLine(3ms)) received.push_back(*line);
    }
    // A step that waits for an instruction, then half a second more, and has the simulator act.
    Step When(const std::string& instruction, const std::string& command) {
        return {[this, instruction](LWindow& d) {
                    Drain();
                    if (!Says(d, instruction)) {
                        // Moved forward while another instruction is shown, so the 600 ms count
                        // from when the awaited text appears. All steps made by When share this
                        // time.
                        since = std::chrono::steady_clock::now();
                        return false;
                    }
                    return std::chrono::steady_clock::now() - since > 600ms;
                },
                [this, command](LWindow&) { sim->Send(command); }};
    }
    std::vector<Step> TwoPoints() {
        return {When("Touch Lower Left", "calpoint ok"), When("Touch Upper Right", "calpoint ok")};
    }
    bool Run(std::vector<Step> steps) {
        User user(std::move(steps), 40s);
        const bool done = CCalibrateTouchBoardDialog::HandleDialog(&app, board.get(), kBoard_4x6);
        timedOut = user.timedOut;
        // Picks up what the simulator wrote towards the end of the dialog, so that it is included
        // in later counts.
        Drain();
        return done;
    }
    int Count(const std::string& prefix) const {
        return int(std::count_if(received.begin(), received.end(),
                                 [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }

    LApplication app;
    RecordingAlertSink alerts;
    // The order matters: members are destroyed from the last to the first, so the board goes
    // before the port it points to, and the port before the simulator at its other end.
    std::unique_ptr<TouchBoardSimProcess> sim;
    std::unique_ptr<CCarbonXSerialPort> port;
    std::unique_ptr<CTouchBoard> board;
    STouchBoardInfo reported;
    std::vector<std::string> received;
    std::chrono::steady_clock::time_point since;
    bool timedOut = false;
};

}  // namespace

TEST(TouchCalibrationRules, TheEdgesMustEncloseAnAreaNoSideLessThanHalfTheOther) {
    struct Case {
        SInt32 left, top, right, bottom;
        bool sound;
    };
    // Two sides in the ratio of exactly 2 to 1 still pass: 8000 by 4000 is sound, 8002 by 4000 is
    // not. Y grows upwards, so top has to be greater than bottom.
    const Case cases[] = {
        {1000, 5000, 9000, 1000, true},                                   // w = 2h
        {1000, 5000, 9002, 1000, false},                                  // w = 2h + 2
        {1000, 9000, 5000, 1000, true},                                   // h = 2w
        {1000, 9002, 5000, 1000, false},                                  // h = 2w + 2
        {3000, 9000, 3000, 1000, false},                                  // no width
        {1000, 1000, 9000, 1000, false},                                  // top not above bottom
        {1000, 800, 9000, 1000, false},  {2000, 6000, 6000, 2000, true},  // square
    };
    for (const Case& c : cases)
        EXPECT_EQ(CCalibrateTouchBoardDialog::EdgesAreSound(c.left, c.top, c.right, c.bottom), c.sound)
            << c.left << " " << c.top << " " << c.right << " " << c.bottom;
}

// An eighth never needs more than three decimals: 45 / 8 is 5.625. When nothing is left after the
// point it goes too, so 24 / 8 is "3".
TEST(TouchCalibrationRules, TheInstructionsGiveAnEighthOfEachSideWithoutTrailingZeros) {
    EXPECT_EQ(CCalibrateTouchBoardDialog::EighthText(36), "4.5");
    EXPECT_EQ(CCalibrateTouchBoardDialog::EighthText(24), "3");
    EXPECT_EQ(CCalibrateTouchBoardDialog::EighthText(63), "7.875");
    EXPECT_EQ(CCalibrateTouchBoardDialog::EighthText(45), "5.625");
}

TEST_F(TouchCalibration, TheFourEdgesBecomeTheBoardsExtentsAndTheBoardIsRestarted) {
    Open();
    std::string lowerLeft;
    auto steps = TwoPoints();
    // Put in front of the two points to read the first instruction while it is shown. This step
    // does not answer it, so the next one finds the same text still there.
    steps.insert(steps.begin(), {[](LWindow& d) { return Says(d, "Touch Lower Left"); },
                                 [&](LWindow& d) { lowerLeft = CalibrationTest::TextOf(d, "Mess"); }});
    steps.push_back(When("Touch Left Middle", "tap 1200,8000"));
    steps.push_back(When("Touch Top Middle", "tap 8000,15800"));
    steps.push_back(When("Touch Right Middle", "tap 15800,8000"));
    steps.push_back(When("Touch Bottom Middle", "tap 8000,800"));
    EXPECT_TRUE(Run(std::move(steps)));
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(lowerLeft,
              "Touch Lower Left Calibration Point.  Located at 7.875 inches from the left, and 5.625 inches from the "
              "bottom of the board.");
    ASSERT_FALSE(alerts.mShown.empty());
    EXPECT_EQ(alerts.mShown.back().alertID, ALRT_CalibrationComplete);

    // Starts from the reported record, so that the fields the calibration does not set are
    // compared as well.
    STouchBoardInfo expected = reported;
    expected.mXMin = 1200;
    expected.mYMax = 15800;
    expected.mXMax = 15800;
    expected.mYMin = 800;
    // The writing area belonging to kBoard_4x6. An eighth of each side gives the 7.875 and 5.625
    // inches in the instruction above.
    expected.mWidthInches = 63;
    expected.mHeightInches = 45;
    UInt8 bytes[STouchBoardInfo::kSize];
    expected.ToBytes(bytes);
    std::string hex;
    // Two hex digits and the closing zero.
    char two[3];
    for (UInt8 b : bytes) {
        std::snprintf(two, sizeof two, "%02X", b);
        hex += two;
    }
    EXPECT_EQ(Count("rx SP5 " + hex), 1) << "the record, its tail as the board reported it";
    EXPECT_GE(Count("rx UT"), 2) << "restarted after the write";
    EXPECT_EQ(board->GetBoardRecord().mXMin, 1200) << "the restarted board reports the new record";
}

TEST_F(TouchCalibration, CancelDuringTheEdgesWritesNothing) {
    Open();
    auto steps = TwoPoints();
    // One edge is taken before Cancel, so there is already a new value that must not reach the
    // board.
    steps.push_back(When("Touch Left Middle", "tap 1200,8000"));
    steps.push_back({[](LWindow& d) { return Says(d, "Touch Top Middle"); }, [](LWindow& d) { Press(d, "cncl"); }});
    EXPECT_FALSE(Run(std::move(steps)));
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(Count("rx SP5"), 0);
    EXPECT_TRUE(alerts.mShown.empty());
}

TEST_F(TouchCalibration, RefusedEdgesAreAskedForAgainWithoutANewTwoPointCalibration) {
    Open();
    alerts.mAnswer = 1;  // try again
    auto steps = TwoPoints();
    // A writing area four times as wide as high.
    steps.push_back(When("Touch Left Middle", "tap 1000,6000"));
    // The four touches give a width of 15000 - 1000 = 14000 and a height of 8000 - 4000 = 4000,
    // which is more than twice as wide as high, so the edges are refused.
    steps.push_back(When("Touch Top Middle", "tap 8000,8000"));
    steps.push_back(When("Touch Right Middle", "tap 15000,6000"));
    steps.push_back(When("Touch Bottom Middle", "tap 8000,4000"));
    // The same instruction was shown in the first round; the alert having been shown marks this as
    // the second.
    steps.push_back({[this](LWindow& d) { return Says(d, "Touch Left Middle") && !alerts.mShown.empty(); },
                     [](LWindow& d) { Press(d, "cncl"); }});
    EXPECT_FALSE(Run(std::move(steps)));
    EXPECT_FALSE(timedOut);
    ASSERT_EQ(alerts.mShown.size(), 1u);
    EXPECT_EQ(alerts.mShown[0].alertID, ALRT_EdgesFailed);
    EXPECT_EQ(Count("rx CX"), 1) << "only the edges are taken again";
    EXPECT_EQ(Count("rx SP5"), 0);
}

TEST_F(TouchCalibration, ABoardThatGoesAwayEndsItWithoutAnAlert) {
    Open();
    auto steps = TwoPoints();
    // Destroys the board from within the dialog's own loop, while the dialog is still working with
    // it.
    steps.push_back({[](LWindow& d) { return Says(d, "Touch Left Middle"); }, [this](LWindow&) { board.reset(); }});
    User user(std::move(steps), 40s);
    EXPECT_FALSE(CCalibrateTouchBoardDialog::HandleDialog(&app, board.get(), kBoard_4x6));
    EXPECT_FALSE(user.timedOut);
    EXPECT_TRUE(alerts.mShown.empty());
}

TEST_F(TouchCalibration, AFailedTwoPointCalibrationOffersARetry) {
    Open();
    alerts.mAnswer = 2;  // stop
    // The first point fails and the second succeeds: the script expects to be asked for the second
    // all the same, and a single failed point is enough for the alert.
    std::vector<Step> steps{When("Touch Lower Left", "calpoint fail"), When("Touch Upper Right", "calpoint ok")};
    EXPECT_FALSE(Run(std::move(steps)));
    EXPECT_FALSE(timedOut);
    ASSERT_EQ(alerts.mShown.size(), 1u);
    EXPECT_EQ(alerts.mShown[0].alertID, ALRT_TwoPointFailed);
    EXPECT_EQ(Count("rx SP5"), 0);
}
