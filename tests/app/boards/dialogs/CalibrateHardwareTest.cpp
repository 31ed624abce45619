// Board > Calibrate Hardware… in the running application with a simulated
// board: offered while the Shift key is held, it leads through the board
// choice, the board size and the touch calibration, and the board takes the
// new writing area; or it shows the board's coordinates where it is touched.
// The touches of either leave no ink on the live board.
#include <gtest/gtest.h>

#include "AlertIDs.h"
#include "AppTestSupport.h"
#include "BoardDialogSupport.h"
#include "CBoardSelectDialog.h"
#include "CBoardTypeSelectDialog.h"
#include "CCalibrateTouchBoardDialog.h"
#include "CCarbonXSerialPort.h"
#include "CPenList.h"
#include "CPhysicalBoard.h"
#include "CTouchBoard.h"
#include "CVirtualBoard.h"
#include "CWhiteboard.h"
#include "CalibrationTestSupport.h"
#include "DiscoveryFixtures.h"
#include "EventPump.h"
#include "TouchBoardSimProcess.h"
#include "WhiteboardMessages.h"

using namespace BoardDialogTest;
using namespace std::chrono_literals;

namespace {

// Takes the hardware calibration command through the whole running application, with a simulator
// in place of the board. The application first finds and applies the board; a test then sets the
// Shift modifier and builds one list of steps that spans all the dialogs the command opens.
// ProcessCommand blocks until that chain has ended, after which the configured board's record and
// the live page are examined. The modifiers, the extra port paths and the open dialog pointer are
// shared by the whole program, so TearDown resets them.
class CalibrateHardware : public AppTest::AppFixture {
protected:
    void SetUp() override {
        // Set before the base class prepares the application. The simulator runs as a process of
        // its own, in real time.
        mUseFakeClock = false;
        AppFixture::SetUp();
    }
    void TearDown() override {
        UEventPump::NoteModifiers(0);
        AppFixture::TearDown();
        CCarbonXSerialPort::SetExtraPortPaths({});
        sOpenDialog = nullptr;
    }
    CTouchBoard* ConfiguredBoard() {
        // Null when no board is configured, when the record has no physical board, or when that is
        // not a touch board. The tests ask again each time instead of keeping the pointer.
        CVirtualBoard* record = mApp->GetWhiteboard()->GetBoardConfiguration().GetFirstBoard();
        return record != nullptr ? dynamic_cast<CTouchBoard*>(record->GetPhysicalBoard()) : nullptr;
    }
    bool CommandEnabled() {
        Boolean enabled = false, usesMark = false;
        UInt16 mark = 0;
        Str255 name = {0};
        // Only the enabled flag matters here; the mark and the name are there because the call
        // fills them in as well.
        mApp->ProcessCommandStatus(cmd_CalibrateHardware, enabled, usesMark, mark, name);
        return enabled;
    }

    FakeUdevTree tree;
};

// The first answer to the calibration's board list: the one board there, chosen with the button named.
std::vector<Step> ChooseTheBoardWith(const char (&button)[5]) {
    // The steps run after this function has returned. The button is captured by reference, which
    // holds only because callers pass string literals, and those live as long as the program; a
    // local array would dangle.
    return {{[](LWindow& d) { return CalibrationTest::Showing<CBoardSelectDialog>(d) && ListOf(d).GetCount() == 1; },
             [](LWindow& d) {
                 ListOf(d).SelectCell({1, 1});
             }},
            {[&button](LWindow& d) { return CalibrationTest::Showing<CBoardSelectDialog>(d) && Enabled(d, button); },
             [&button](LWindow& d) { Press(d, button); }}};
}

}  // namespace

TEST_F(CalibrateHardware, TheMenuItemLeadsThroughTheDialogsAndTheBoardTakesItsNewWritingArea) {
    TouchBoardSimProcess sim({"--interval", "2"});
    CCarbonXSerialPort::SetExtraPortPaths({sim.PortPath()});
    CCorvaneDocApp& app = Start();
    // All three classes are tracked, since the command moves from one window to the next. A
    // tracked dialog clears the shared pointer when it is destroyed, so no step is given a window
    // that has gone.
    CalibrationTest::TrackDialogs<CBoardSelectDialog>();
    CalibrationTest::TrackDialogs<CBoardTypeSelectDialog>();
    CalibrationTest::TrackDialogs<CCalibrateTouchBoardDialog>();
    ASSERT_TRUE(RunUntil([&] { return ConfiguredBoard() != nullptr && ConfiguredBoard()->Ready(); }, 20s));

    UEventPump::NoteModifiers(0);
    EXPECT_FALSE(CommandEnabled()) << "offered only with the Shift key held";
    UEventPump::NoteModifiers(shiftKey);
    EXPECT_TRUE(CommandEnabled());

    using CalibrationTest::Showing;
    // Searching backwards from position 0 can match only there, so this tests for a prefix. The
    // rest of the instruction, with its measurements, is left out of the comparison.
    auto says = [](const std::string& start) {
        return [start](LWindow& d) {
            return Showing<CCalibrateTouchBoardDialog>(d) && CalibrationTest::TextOf(d, "Mess").rfind(start, 0) == 0;
        };
    };
    // One time shared by all the touch steps, so it must outlive the list of steps that refers to
    // it.
    auto after = std::chrono::steady_clock::now();
    auto touch = [&](const std::string& start, const std::string& command) {
        // The text and the predicate are copied into the step, because touch has returned long
        // before the step is tried; the time is reached by reference.
        return Step{[&, start, says](LWindow& d) {
                        if (!says(start)(d)) {
                            // As long as another text is shown, the time is moved forward. The
                            // action therefore comes only after the instruction has stood for more
                            // than 600 ms: if it appears at 2.0 s, the command goes out after
                            // about 2.6 s.
                            after = std::chrono::steady_clock::now();
                            return false;
                        }
                        return std::chrono::steady_clock::now() - after > 600ms;
                    },
                    [&sim, command](LWindow&) { sim.Send(command); }};
    };
    std::vector<Step> steps = ChooseTheBoardWith("okok");
    steps.insert(steps.end(), {
                                  {[](LWindow& d) { return Showing<CBoardTypeSelectDialog>(d) && Enabled(d, "okok"); },
                                   [](LWindow& d) { Press(d, "okok"); }},
                                  touch("Touch Lower Left", "calpoint ok"),
                                  touch("Touch Upper Right", "calpoint ok"),
                                  touch("Touch Left Middle", "tap 1500,8000"),
                                  touch("Touch Top Middle", "tap 8000,15500"),
                                  touch("Touch Right Middle", "tap 15500,8000"),
                                  touch("Touch Bottom Middle", "tap 8000,900"),
                              });
    User user(std::move(steps), 60s);
    EXPECT_TRUE(app.ProcessCommand(cmd_CalibrateHardware));
    EXPECT_FALSE(user.timedOut) << "stopped after step " << user.StepsTaken();
    ASSERT_FALSE(mAlerts.mShown.empty());
    EXPECT_EQ(mAlerts.mShown.back().alertID, ALRT_CalibrationComplete);
    // The board may still be starting again when the command returns, so its record is read only
    // once it is ready.
    ASSERT_TRUE(RunUntil([&] { return ConfiguredBoard() != nullptr && ConfiguredBoard()->Ready(); }, 10s));
    // Each edge touch gives only the coordinate that crosses its edge: "tap 1500,8000" on the left
    // sets mXMin to 1500, and its 8000 is not used. In the same way "tap 8000,900" at the bottom
    // sets mYMin to 900.
    EXPECT_EQ(ConfiguredBoard()->GetBoardRecord().mXMin, 1500);
    EXPECT_EQ(ConfiguredBoard()->GetBoardRecord().mYMax, 15500);
    EXPECT_EQ(ConfiguredBoard()->GetBoardRecord().mXMax, 15500);
    EXPECT_EQ(ConfiguredBoard()->GetBoardRecord().mYMin, 900);
    EXPECT_TRUE(app.GetWhiteboard()->GetLivePage().GetPens().empty()) << "the calibration's touches became ink";
}

TEST_F(CalibrateHardware, CoordinatesShowWhereTheBoardIsTouchedAndLeaveNoInk) {
    TouchBoardSimProcess sim({"--interval", "2"});
    CCarbonXSerialPort::SetExtraPortPaths({sim.PortPath()});
    CCorvaneDocApp& app = Start();
    CalibrationTest::TrackDialogs<CBoardSelectDialog>();
    CalibrationTest::TrackDialogs<CBoardCoordsDialog>();
    ASSERT_TRUE(RunUntil([&] { return ConfiguredBoard() != nullptr && ConfiguredBoard()->Ready(); }, 20s));
    UEventPump::NoteModifiers(shiftKey);

    using CalibrationTest::Showing;
    using CalibrationTest::TextOf;
    // The same board choice as for the calibration, but left with 'Coor', which leads to the
    // coordinates dialog instead of the board size.
    std::vector<Step> steps = ChooseTheBoardWith("Coor");
    steps.insert(steps.end(),
                 {
                     {[](LWindow& d) { return Showing<CBoardCoordsDialog>(d); },
                      [&sim](LWindow&) { sim.Send("tap 6000,5000"); }},
                     {[](LWindow& d) { return Showing<CBoardCoordsDialog>(d) && TextOf(d, "Xcoo") != "0"; },
                      [](LWindow& d) { Press(d, "okok"); }},
                 });
    User user(std::move(steps), 30s);
    EXPECT_TRUE(app.ProcessCommand(cmd_CalibrateHardware));
    EXPECT_FALSE(user.timedOut) << "no coordinates shown: stopped after step " << user.StepsTaken();
    EXPECT_TRUE(app.GetWhiteboard()->GetLivePage().GetPens().empty()) << "the touch became ink";
    ASSERT_NE(ConfiguredBoard(), nullptr);
    // The same tap as before must now draw. This shows that the page stayed empty because of the
    // dialog, not because the simulated board could not make ink.
    sim.Send("tap 6000,5000");
    EXPECT_TRUE(RunUntil([&] { return !app.GetWhiteboard()->GetLivePage().GetPens().empty(); }, 10s))
        << "after the dialog the board draws again";
}
