// Turning projector mode on and off: the screen, the calibration kept or made,
// the board buttons held back meanwhile, one save, and the rollback when no
// pointer can be driven, and the end of projector mode as the projector goes.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Diagnostics.h"
#include "LListener.h"
#include "ProjectorFakes.h"
#include "ViewMessages.h"

namespace {

TEST(ProjectorTurnOn, WithoutAReadyBoardCalibratesTheWholeBoardToTheScreenAndSavesOnce) {
    SProjectorRig rig;
    rig.host.settings.projectorScreen = rig.screen;
    rig.host.settings.rememberMonitor = true;
    rig.projector.TurnOn();

    ASSERT_TRUE(rig.projector.IsOn());
    EXPECT_EQ(rig.projector.GetProjectorDevice(), rig.screen);
    EXPECT_EQ(rig.projector.GetCalibratedDevice(), rig.screen);
    EXPECT_EQ(rig.host.saves, 1);
    EXPECT_EQ(rig.host.calibrations, 0);
    EXPECT_TRUE(rig.host.buttonsWereSuspended);
    EXPECT_TRUE(rig.host.buttonsEnabled);
    EXPECT_EQ(rig.board.stripNotices, (std::vector<bool>{false, true}));

    // A second turn-on does nothing; a turn-off ends it and gives the buttons back.
    rig.projector.TurnOn();
    EXPECT_EQ(rig.host.saves, 1);
    rig.projector.TurnOff();
    EXPECT_FALSE(rig.projector.IsOn());
    EXPECT_TRUE(rig.host.buttonsEnabled);
}

TEST(ProjectorTurnOn, KeepsAValidStoredCalibrationOfTheSameScreenWithoutSaving) {
    SProjectorRig rig;
    rig.projector.TurnOn();  // makes and saves a calibration
    rig.projector.TurnOff();
    SProjectorRig second;
    second.host.settings = rig.host.settings;
    second.host.settings.projectorScreen = second.screen;
    second.host.settings.calibratedScreen = second.screen;
    second.host.settings.keepCalibration = true;
    second.host.settings.mapper.mQuadratic.mValid = true;
    second.projector.TurnOn();
    ASSERT_TRUE(second.projector.IsOn());
    EXPECT_EQ(second.host.saves, 0);
}

TEST(ProjectorTurnOn, WithoutARememberedScreenAsksAndACancelLeavesItOff) {
    SProjectorRig rig;
    rig.displays.AddDisplay(Rect{0, 800, 600, 1600}, false);
    rig.host.cancelChoice = true;
    rig.projector.TurnOn();
    EXPECT_EQ(rig.host.choices, 1);
    EXPECT_FALSE(rig.projector.IsOn());
    EXPECT_TRUE(rig.host.buttonsEnabled);
}

TEST(ProjectorTurnOn, AFailedCalibrationLeavesItOff) {
    SProjectorRig rig;
    rig.board.active = true;
    rig.host.canCalibrate = true;
    rig.host.calibrationResult = false;
    rig.board.penKind = msg_LargeEraser;
    rig.projector.TurnOn();
    EXPECT_EQ(rig.host.calibrations, 1);
    EXPECT_FALSE(rig.projector.IsOn());
    EXPECT_EQ(rig.board.penKind, msg_BlackPen);  // the eraser does not come back
    EXPECT_EQ(rig.host.saves, 0);
}

TEST(ProjectorTurnOn, ACalibrationWhoseFitFailsIsAFailedCalibration) {
    SProjectorRig rig;
    rig.board.width = 0;  // every board corner on one point: no fit
    rig.board.height = 0;
    rig.projector.TurnOn();
    EXPECT_FALSE(rig.projector.IsOn());
    EXPECT_EQ(rig.host.saves, 0);
    EXPECT_FALSE(rig.projector.Pen_Interrupt(Sample(100, 100, true)));
}

// The system's reason names a D-Bus error or a device node; the presenter hears what can be done, and the log keeps
// the reason whole.
TEST(ProjectorTurnOn, NoCursorDeviceRollsBackAndSaysWhatThePresenterCanDo) {
    std::vector<std::string> log;
    const DiagnosticSink previous = SetDiagnosticSink([&](const std::string& line) { log.push_back(line); });
    SProjectorRig rig;
    rig.deviceAvailable = false;
    rig.whyNoDevice =
        "org.freedesktop.DBus.Error.ServiceUnknown: " + std::string(300, 'p') + "; /dev/uinput: permission denied";
    rig.projector.TurnOn();
    SetDiagnosticSink(previous);
    EXPECT_FALSE(rig.projector.IsOn());
    EXPECT_TRUE(rig.host.buttonsEnabled);
    ASSERT_EQ(rig.host.errors.size(), 1u);
    const std::string& told = rig.host.errors[0];
    EXPECT_EQ(told.find("DBus"), std::string::npos) << told;
    EXPECT_EQ(told.find("/dev/"), std::string::npos) << told;
    EXPECT_NE(told.find("allow it"), std::string::npos) << "the presenter is not told to allow the sharing";
    EXPECT_NE(told.find("--allow-uinput"), std::string::npos) << "the setup option is not named";
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(rig.whyNoDevice), std::string::npos) << "the log does not keep the reason whole";
    EXPECT_FALSE(rig.projector.Pen_Interrupt(Sample(100, 100, true)));
    EXPECT_TRUE(rig.Take().empty());
}

TEST(ProjectorTurnOn, FromBehindWaitsForTheResumeAndPrintingReturnsToThePreviousProgram) {
    SProjectorRig rig;
    rig.host.front = false;
    rig.projector.TurnOn();
    EXPECT_FALSE(rig.projector.IsOn());
    rig.projector.ResumedApplication();
    EXPECT_TRUE(rig.projector.IsOn());
    EXPECT_EQ(rig.projector.GetProcessStackDepth(), 1u);

    rig.host.front = true;
    rig.projector.PrintScreen();
    EXPECT_EQ(rig.host.commands.back(), cmd_PrintActivePage);
    EXPECT_EQ(rig.host.broughtBack, (std::vector<long>{42}));
    rig.projector.ReturnToPreviousApplication();  // an empty stack does nothing
    EXPECT_EQ(rig.host.broughtBack.size(), 1u);
}

TEST(ProjectorTurnOn, ARefusedActivationBeepsAndDropsTheAction) {
    SProjectorRig rig;
    rig.host.front = false;
    rig.host.bringToFront = false;
    rig.projector.TurnOn();
    rig.projector.ResumedApplication();
    EXPECT_EQ(rig.host.beeps, 1);
    EXPECT_FALSE(rig.projector.IsOn());
}

TEST(ProjectorAutomatic, SwitchesOnWithTheLoadedMapperAndOffAgain) {
    SProjectorRig rig;
    rig.projector.SetAutomatic(true);
    EXPECT_TRUE(rig.projector.IsOn());
    EXPECT_TRUE(rig.projector.IsAutomatic());
    EXPECT_EQ(rig.host.saves, 0);
    rig.projector.SetAutomatic(false);
    EXPECT_FALSE(rig.projector.IsOn());
}

TEST(ProjectorScreenQuad, IsTheScreenCarriedBackOntoTheBoardWhileOn) {
    SProjectorRig rig;
    std::array<SPoint32, 4> corners{};
    EXPECT_FALSE(rig.projector.GetScreenQuad(corners)) << "off";

    // The whole board on the whole screen: the quadrilateral is the board's own outline.
    rig.projector.TurnOn();
    ASSERT_TRUE(rig.projector.GetScreenQuad(corners));
    EXPECT_EQ(corners, (std::array<SPoint32, 4>{{{0, 0}, {0, 6000}, {8000, 0}, {8000, 6000}}}));
    rig.projector.TurnOff();
    EXPECT_FALSE(rig.projector.GetScreenQuad(corners));

    // A calibration that puts the screen on the middle of the board (raw panel units halve).
    std::string text = "a|b|c|4|4000|3000|0|0|4000|9000|0|600|12000|3000|800|0|12000|9000|800|600";
    rig.projector.SetProjectionFromMerrowind(text, false);
    rig.projector.TurnOn();
    ASSERT_TRUE(rig.projector.GetScreenQuad(corners));
    EXPECT_EQ(corners, (std::array<SPoint32, 4>{{{2000, 1500}, {2000, 4500}, {6000, 1500}, {6000, 4500}}}));
}

TEST(ProjectorScreenQuad, AutomaticModeTakesTheMainScreensCorners) {
    SProjectorRig rig;
    rig.projector.TurnOn();  // the loaded mapper: the whole board on the screen
    rig.projector.TurnOff();
    rig.projector.SetAutomatic(true);
    std::array<SPoint32, 4> corners{};
    ASSERT_TRUE(rig.projector.GetScreenQuad(corners));
    EXPECT_EQ(corners[3], (SPoint32{8000, 6000}));
}

// Projector mode goes off as the projector goes; a failure in that stays in the destructor, logged once.
TEST(ProjectorTurnOn, ATurnOffThatFailsAsTheProjectorGoesIsLoggedOnce) {
    class CRefusesModeChanges : public LListener {
    public:
        void ListenToMessage(MessageT message, void*) override {
            if (message == msg_ProjectorModeChanged) throw std::runtime_error("a listener refused");
        }
    } refuser;
    std::vector<std::string> log;
    const DiagnosticSink previous = SetDiagnosticSink([&](const std::string& line) { log.push_back(line); });
    {
        SProjectorRig rig;
        rig.projector.TurnOn();
        EXPECT_TRUE(rig.projector.IsOn());
        rig.projector.AddListener(&refuser);
    }
    SetDiagnosticSink(previous);
    EXPECT_EQ(log, std::vector<std::string>{"~CProjector: turning projector mode off failed (a listener refused)"});
}

}  // namespace
