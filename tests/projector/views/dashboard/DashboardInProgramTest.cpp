// In the running program: projector mode switched on from the desktop's
// request shows the dashboard window of its view resource in the corner the
// preferences choose, the ToggleDashboard request hides and shows it, and
// projector mode going off hides it.
#include <gtest/gtest.h>

#include "AppCommands.h"
#include "AppTestSupport.h"
#include "CCorvanePrefs.h"
#include "CDashboard.h"
#include "CProjectorLink.h"
#include "ProjectorFakes.h"
#include "UFrontProcess.h"

namespace {

// Runs projector mode in the whole program against one 1024 by 768 display, with a front-process
// oracle that says the program is in front. The test sends the same requests the desktop sends and
// looks at the one CDashboard the projector made. That pointer is read after the window is hidden
// and after the mode goes off, so both must hide the window rather than destroy it.
class DashboardInProgram : public AppTest::AppFixture {
protected:
    void SetUp() override {
        mScreen = mDisplays.AddDisplay(Rect{0, 0, 768, 1024}, true);
        // The answer true is why the annotation tools are expected to be off below.
        UFrontProcess::SetOracle([] { return true; });
        AppFixture::SetUp();
    }
    void TearDown() override {
        AppFixture::TearDown();
        // The oracle is static, so without this reset it would reach later tests.
        UFrontProcess::SetOracle(nullptr);
    }

    FakeDisplayList mDisplays;
    GDHandle mScreen = nullptr;
    std::vector<SPosted> mPosted;
    std::mutex mMutex;
};

TEST_F(DashboardInProgram, ProjectorModeShowsItAndTheToggleRequestHidesAndShowsIt) {
    Start();
    mApp->InstallProjector();
    CProjector& projector = mApp->GetProjectorLink()->GetProjector();
    // Set before the mode goes on, so a device made for it posts into mPosted.
    projector.SetCursorDeviceMaker(
        [this] { return std::make_unique<CCursorDeviceLike>(std::make_unique<CRecordingPoster>(mPosted, mMutex)); });
    mApp->GetSettings().mProjector.mDashboardCorner = 1;

    ASSERT_TRUE(mApp->HandleAppleEvent(ae_ToggleProjector));
    ASSERT_TRUE(projector.IsOn());
    auto* dashboard = dynamic_cast<CDashboard*>(projector.GetDashboard());
    ASSERT_NE(dashboard, nullptr) << "no dashboard window was made";
    EXPECT_TRUE(dashboard->IsVisible());
    Rect bounds;
    dashboard->GetGlobalBounds(bounds);
    EXPECT_EQ(bounds.left, 20) << "the top-left corner the preferences chose";
    EXPECT_FALSE(dashboard->AreAnnotationToolsEnabled()) << "the program is in front: buttons only";

    ASSERT_TRUE(mApp->HandleAppleEvent(ae_ToggleDashboard));
    EXPECT_FALSE(dashboard->IsVisible());
    EXPECT_FALSE(mApp->GetProjector().IsDashboardVisible());
    ASSERT_TRUE(mApp->HandleAppleEvent(ae_ToggleDashboard));
    EXPECT_TRUE(dashboard->IsVisible());

    // Writing the setting alone is not enough; ChangedPreferences has to carry it to the open
    // window.
    mApp->GetSettings().mProjector.mDashboardCorner = 2;
    mApp->ChangedPreferences();
    dashboard->GetGlobalBounds(bounds);
    // The right edge belongs 5 pixels inside the screen, at 1019.
    EXPECT_EQ(bounds.right, 1024 - 5) << "a changed corner moves the dashboard";

    ASSERT_TRUE(mApp->HandleAppleEvent(ae_ToggleProjector));
    EXPECT_FALSE(projector.IsOn());
    EXPECT_FALSE(dashboard->IsVisible());
}

}  // namespace
