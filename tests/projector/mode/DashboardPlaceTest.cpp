// The projector and its dashboard: shown with projector mode and hidden with
// it, placed in the chosen corner of the projected screen or where it was
// left, toggled only while projecting, told of modal dialogs and of the
// program's place in front, and forgotten when its window goes; the
// on-screen keyboard opens on the same screen, clear of it.
#include <gtest/gtest.h>

#include "AOnscreenKeyboard.h"
#include "LBroadcaster.h"
#include "PageMessages.h"
#include "ProjectorFakes.h"

namespace {

// The host is given the address of the fixture's own dashboard, so a test reads from it directly
// what the projector did. GoogleTest builds a new fixture for each test, so no position or flag
// carries over.
class DashboardOfProjector : public ::testing::Test {
protected:
    void SetUp() override { rig.host.dashboard = &dashboard; }
    SProjectorRig rig;
    CFakeDashboard dashboard;
};

struct CornerCase {
    SInt32 corner;
    Point expected;  // v, h on the 800 x 600 display for a 200 x 100 window
};

// Adds the parameter through WithParamInterface because the fixture already derives from Test;
// TestWithParam would bring in a second Test base.
class DashboardCorners : public DashboardOfProjector, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(DashboardCorners, TheDashboardShowsInTheChosenCornerWhenProjectorModeStarts) {
    // Set before TurnOn, which places the dashboard as it shows it.
    rig.host.settings.dashboardCorner = GetParam().corner;
    rig.projector.TurnOn();
    ASSERT_TRUE(rig.projector.IsOn());
    EXPECT_TRUE(dashboard.visible);
    EXPECT_TRUE(rig.projector.IsDashboardVisible());
    EXPECT_EQ(dashboard.at.h, GetParam().expected.h);
    EXPECT_EQ(dashboard.at.v, GetParam().expected.v);
}

// The gap is 20 at the left and top and 5 at the right and bottom: h = 800 - 200 - 5 = 595 and v =
// 600 - 100 - 5 = 495. Corner 9 names no corner and is expected to act like 2, the top right.
INSTANTIATE_TEST_SUITE_P(Cases, DashboardCorners,
                         ::testing::Values(CornerCase{1, Point{20, 20}}, CornerCase{2, Point{20, 595}},
                                           CornerCase{3, Point{495, 20}}, CornerCase{4, Point{495, 595}},
                                           CornerCase{9, Point{20, 595}}));

TEST_F(DashboardOfProjector, HiddenWithProjectorModeItComesBackWhereItWasLeftWithItsPenWidth) {
    rig.projector.TurnOn();
    // Stands for the user dragging the window away from its corner and picking a pen width.
    dashboard.at = Point{200, 100};
    dashboard.lineType = FourCC("FatB");
    rig.projector.TurnOff();
    EXPECT_FALSE(dashboard.visible);
    // Cleared while hidden, so the width found later must have been put back by the projector.
    dashboard.lineType = 0;
    rig.projector.TurnOn();
    EXPECT_TRUE(dashboard.visible);
    EXPECT_EQ(dashboard.restores, 1);
    EXPECT_EQ(dashboard.at.v, 200);
    EXPECT_EQ(dashboard.at.h, 100);
    EXPECT_EQ(dashboard.lineType, FourCC("FatB"));
}

TEST_F(DashboardOfProjector, ToggleWorksOnlyWhileProjecting) {
    rig.projector.ToggleDashboard();
    // The early toggle is not remembered either: TurnOn still shows the dashboard, and the next
    // toggle hides it.
    EXPECT_FALSE(dashboard.visible) << "shown while projector mode is off";
    rig.projector.TurnOn();
    rig.projector.ToggleDashboard();
    EXPECT_FALSE(dashboard.visible);
    EXPECT_FALSE(rig.projector.IsDashboardVisible());
    rig.projector.ToggleDashboard();
    EXPECT_TRUE(rig.projector.IsDashboardVisible());
}

TEST_F(DashboardOfProjector, ModalStateAndThePlaceInFrontReachTheDashboard) {
    // Comes before the dashboard is shown, so the projector has to keep the state and pass it on
    // later.
    rig.projector.SetModalState(true);
    rig.host.front = false;
    rig.projector.TurnOn();  // behind another program the turn-on waits for the program to come forward
    rig.host.front = true;
    rig.projector.ResumedApplication();
    ASSERT_TRUE(rig.projector.IsOn());
    EXPECT_TRUE(dashboard.modal) << "a dialog up when it was shown";
    EXPECT_FALSE(dashboard.annotationTools) << "in front and not annotating: buttons only";
    rig.projector.SetModalState(false);
    EXPECT_FALSE(dashboard.modal);
    rig.projector.SuspendedApplication();
    EXPECT_TRUE(dashboard.annotationTools) << "behind another program the palette starts annotations";
    rig.projector.ResumedApplication();
    EXPECT_FALSE(dashboard.annotationTools);
}

TEST_F(DashboardOfProjector, AChangedCornerPreferenceMovesTheDashboardAndAGoneWindowIsForgotten) {
    rig.projector.TurnOn();
    rig.host.settings.dashboardCorner = 3;
    // The message carries no data, so the new corner has to be read from the host's settings.
    rig.projector.ListenToMessage(msg_PrefsChanged, nullptr);
    EXPECT_EQ(dashboard.at.v, 495);
    EXPECT_EQ(dashboard.at.h, 20);

    // The pointer tells which broadcaster died. The fake itself still exists; only the projector's
    // link to it must go.
    rig.projector.ListenToMessage(msg_BroadcasterDied, &dashboard.broadcaster);
    EXPECT_EQ(rig.projector.GetDashboard(), nullptr);
    EXPECT_FALSE(rig.projector.IsDashboardVisible());
}

// Records the two rectangles of each ShowOn call and ignores the rest. The list belongs to the
// test and is held by reference, so it can be read after a keyboard has closed and gathers the
// calls of every opening.
class FakeKeyboard : public AOnscreenKeyboard {
public:
    struct SShown {
        Rect screen, keepClear;
    };
    explicit FakeKeyboard(std::vector<SShown>& outShown) : mShown(outShown) {}
    void ShowOn(const Rect& screen, const Rect& keepClear) override { mShown.push_back({screen, keepClear}); }
    void Close(double) override {}
    void SetButtonForKey(long, bool) override {}
    const char* GetClassName() const override { return "FakeKeyboard"; }

protected:
    void PostOneKey(UInt8, UInt8, bool) override {}

private:
    std::vector<SShown>& mShown;
};

TEST_F(DashboardOfProjector, TheKeyboardOpensOnTheProjectedScreenClearOfTheDashboardWhileItShows) {
    std::vector<FakeKeyboard::SShown> shown;
    // The maker must be in place before the first ToggleKeyboard, so that the fake is opened.
    rig.projector.SetKeyboardMaker([&shown] { return std::make_unique<FakeKeyboard>(shown); });
    rig.host.settings.dashboardCorner = 4;
    rig.projector.TurnOn();
    rig.projector.ToggleKeyboard();
    ASSERT_EQ(shown.size(), 1u);
    // The rectangle is top, left, bottom, right: 600 high and 800 wide. The outer parentheses keep
    // the macro from splitting its arguments at the commas inside the braces.
    EXPECT_EQ(shown[0].screen, (Rect{0, 0, 600, 800}));
    EXPECT_EQ(shown[0].keepClear, dashboard.GetDashboardFrame());

    rig.projector.ToggleKeyboard();
    EXPECT_FALSE(rig.projector.IsKeyboardOpen());
    // Hidden between the two openings, so the second one has to work out the room to keep clear
    // again.
    rig.projector.ToggleDashboard();
    rig.projector.ToggleKeyboard();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].keepClear, Rect{}) << "a hidden dashboard needs no room";
}

TEST_F(DashboardOfProjector, AnAnnotationConnectsThePaletteToTheDocumentUntilFullScreenCloses) {
    rig.projector.TurnOn();
    rig.host.screenPicture = reinterpret_cast<Handle>(&rig);  // any picture: the fake document takes it
    rig.projector.Annotate(2003, false);
    EXPECT_TRUE(rig.projector.IsAnnotating());
    EXPECT_TRUE(dashboard.annotating);
    // Closing full screen must do both: end annotating in the projector and disconnect the
    // palette, without a further call from the test.
    rig.projector.NotifyScreenMode(false);
    EXPECT_FALSE(dashboard.annotating);
    EXPECT_FALSE(rig.projector.IsAnnotating());
}

}  // namespace
