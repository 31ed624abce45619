// Who is in front as a cover begins: the program the presenter has in front,
// also in the moment after an annotation over it handed it the front back,
// while the window manager has not made it active yet or this program has not
// yet heard that it lost the focus, when the dashboard keeps its pens too; and
// the program a cover was over has the front back after a calibration asked
// for during the cover.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ProjectorFakes.h"
#include "ViewMessages.h"

namespace {

struct SMoment {
    const char* name;
    bool otherWindowActive;    // what the desktop shows active as the presenter taps Spotlight
    bool corvaneBroughtAfter;  // the presenter has brought this program forward since
    bool overTheProgram;       // the Spotlight is begun over the presented program
};

class FrontAfterAnAnnotation : public ::testing::TestWithParam<SMoment> {
protected:
    // An annotation begun over the presented program (42) and ended the way the dashboard's Esc ends it.
    void AnnotateOverTheProgramAndLeave() {
        rig.projector.TurnOn();
        ASSERT_TRUE(rig.projector.IsOn());
        rig.host.front = false;
        rig.projector.SuspendedApplication();
        rig.host.screenPicture = Picture();
        rig.projector.Annotate(msg_RedPen, false);
        rig.host.front = true;
        rig.projector.ResumedApplication();
        ASSERT_TRUE(rig.projector.IsAnnotating());
        ASSERT_TRUE(rig.projector.ReturnFromAnnotation(true));
        rig.projector.NotifyScreenMode(false);
        ASSERT_EQ(rig.host.broughtBack, (std::vector<long>{42}));
    }
    // That annotation left, then the presenter's desktop at the moment: the program in front, or this one brought
    // forward since.
    void LeaveTheAnnotationAtThe(const SMoment& moment) {
        AnnotateOverTheProgramAndLeave();
        if (moment.corvaneBroughtAfter) {
            rig.host.front = false;
            rig.projector.SuspendedApplication();
            rig.host.front = true;
            rig.projector.ResumedApplication();
        }
        rig.host.otherWindowActive = moment.otherWindowActive;
    }
    // Any picture: the fake document takes it.
    Handle Picture() { return reinterpret_cast<Handle>(&rig); }

    SProjectorRig rig;
};

TEST_P(FrontAfterAnAnnotation, ASpotlightTappedAtOnceIsOverTheProgramThePresenterHasInFront) {
    const SMoment& moment = GetParam();
    LeaveTheAnnotationAtThe(moment);
    rig.host.screenPicture = Picture();
    rig.projector.Spotlight();
    rig.projector.ResumedApplication();
    ASSERT_TRUE(rig.projector.IsSpotlighting());
    EXPECT_EQ(rig.projector.IsCoverOverAnotherProgram(), moment.overTheProgram);

    rig.projector.ReturnFromAnnotation(true);
    const std::vector<long> broughtBack = moment.overTheProgram ? std::vector<long>{42, 42} : std::vector<long>{42};
    EXPECT_EQ(rig.host.broughtBack, broughtBack)
        << (moment.overTheProgram ? "the Spotlight's end does not give the program the front back"
                                  : "the Spotlight over this program's window hands the front away");
    EXPECT_EQ(rig.projector.GetProcessStackDepth(), 0u);
}

// Qt may say this program is active again for a moment after the front was given back (the dashboard shown again, a
// slow window manager): the dashboard keeps its pens while the presenter has the program in front, so the next tap
// on a pen starts an annotation; brought forward by the presenter, this program has the dashboard's buttons only.
class PensAfterAnAnnotation : public FrontAfterAnAnnotation {
protected:
    void SetUp() override { rig.host.dashboard = &dashboard; }
    CFakeDashboard dashboard;
};

TEST_P(PensAfterAnAnnotation, AResumeKeepsThePensWhileThePresenterHasTheProgramInFront) {
    const SMoment& moment = GetParam();
    LeaveTheAnnotationAtThe(moment);
    rig.projector.ResumedApplication();
    EXPECT_EQ(dashboard.annotationTools, moment.overTheProgram)
        << (moment.overTheProgram ? "the dashboard folds its pens over the program in front"
                                  : "the dashboard shows pens with this program in front");
}

const auto kMoments = ::testing::Values(SMoment{"TheManagerHasNotYetMadeTheProgramActive", false, false, true},
                                        SMoment{"ThisProgramHasNotYetHeardItLostTheFocus", true, false, true},
                                        SMoment{"ThePresenterBroughtCorvaneForwardSince", false, true, false});
const auto kMomentName = [](const ::testing::TestParamInfo<SMoment>& info) { return std::string(info.param.name); };

INSTANTIATE_TEST_SUITE_P(Moments, FrontAfterAnAnnotation, kMoments, kMomentName);
INSTANTIATE_TEST_SUITE_P(Moments, PensAfterAnAnnotation, kMoments, kMomentName);

// Calibrate tapped with Spotlight on: the cover ends, the calibration runs with this program in front, and then the
// program the Spotlight was over has the front back; over this program's own window, the front stays here.
TEST(CalibrationDuringACover, EndsTheCoverCalibratesAndGivesTheFrontBackToTheProgramItWasOver) {
    for (const bool overTheProgram : {true, false}) {
        SCOPED_TRACE(overTheProgram ? "over the program" : "over this program's window");
        SProjectorRig rig;
        rig.projector.TurnOn();
        ASSERT_TRUE(rig.projector.IsOn());
        if (overTheProgram) {
            rig.host.front = false;
            rig.projector.SuspendedApplication();
        }
        rig.host.screenPicture = reinterpret_cast<Handle>(&rig);
        rig.projector.Spotlight();
        rig.host.front = true;
        rig.projector.ResumedApplication();
        ASSERT_TRUE(rig.projector.IsSpotlighting());
        rig.board.active = true;
        rig.host.canCalibrate = true;

        rig.projector.Calibrate();
        EXPECT_FALSE(rig.projector.IsSpotlighting()) << "the cover stays";
        EXPECT_TRUE(rig.projector.IsOn());
        EXPECT_EQ(rig.host.broughtBackBeforeCalibrations, (std::vector<size_t>{0}))
            << "the front went away before the calibration, or no calibration ran";
        EXPECT_EQ(rig.host.broughtBack, overTheProgram ? std::vector<long>{42} : std::vector<long>{});
        EXPECT_EQ(rig.projector.GetProcessStackDepth(), 0u);
    }
}

// Spotlight and Reveal take a picture of the screen and hand it to the document as its temporary page only where
// the spot and the revealed part show that picture: over this program's own window on a screen that shows through
// the cover, they show the window itself, which keeps its page.
TEST(CoverBegun, TakesAPictureOfTheScreenOnlyWhereTheCoverShowsIt) {
    struct SCase {
        const char* name;
        bool overTheProgram;
        bool coversShowScreen;
        bool pictureTaken;
    };
    const SCase cases[] = {
        {"over this program's window, the screen showing through", false, true, false},
        {"over this program's window, the picture showing", false, false, true},
        {"over the program, the screen showing through", true, true, true},
    };
    for (const SCase& c : cases) {
        for (const bool spotlight : {true, false}) {
            SCOPED_TRACE(std::string(spotlight ? "Spotlight " : "Reveal ") + c.name);
            SProjectorRig rig;
            rig.host.coversShowScreen = c.coversShowScreen;
            rig.projector.TurnOn();
            ASSERT_TRUE(rig.projector.IsOn());
            if (c.overTheProgram) {
                rig.host.front = false;
                rig.projector.SuspendedApplication();
            }
            rig.host.screenPicture = reinterpret_cast<Handle>(&rig);
            rig.host.commands.clear();
            spotlight ? rig.projector.Spotlight() : rig.projector.Reveal();
            rig.host.front = true;
            rig.projector.ResumedApplication();
            EXPECT_TRUE(spotlight ? rig.projector.IsSpotlighting() : rig.projector.IsRevealing());
            EXPECT_EQ(rig.host.grabs, c.pictureTaken ? 1 : 0);
            const std::vector<CommandT>& sent = rig.host.commands;
            EXPECT_EQ(std::count(sent.begin(), sent.end(), cmd_AddTemporaryScreenSnap), c.pictureTaken ? 1 : 0);
            const CommandT on = spotlight ? cmd_SpotlightOn : cmd_RevealOn;
            EXPECT_EQ(sent.size() < 2 ? std::vector<CommandT>{} : std::vector<CommandT>(sent.end() - 2, sent.end()),
                      (std::vector<CommandT>{cmd_FullScreenOn, on}));
        }
    }
}

}  // namespace
