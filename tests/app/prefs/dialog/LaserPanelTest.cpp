// The laser board panel, built from its view resource: what it shows and
// stores, and the strip's place that can be chosen only while the strip is on.
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "CCorvanePrefViewLaser.h"
#include "CCorvaneSettings.h"
#include "LControl.h"
#include "LMoreControls.h"
#include "LStr255.h"
#include "MyRegisterClasses.h"
#include "ResourceStore.h"
#include "UReanimator.h"
#include "ViewTestSupport.h"

namespace {

// Tests the laser panel on its own, without the preferences dialog around it. The fixture builds
// the panel from its view resource into a bare root view, and the tests call SetPreferences,
// Validate and GetPreferences directly, with clicks in between. They show that the values survive
// loading and storing, and that the box with the strip's places is enabled exactly when the
// strip's checkbox is on, also after the panel has been loaded a second time.
constexpr ResIDT kLaserPanelView = 2020;
constexpr PaneIDT kSoftKeys = FourCC("TchX");
constexpr PaneIDT kPlaceBox = FourCC("POSb");
constexpr PaneIDT kPlaces = FourCC("TkPo");
constexpr PaneIDT kTimeout = FourCC("PDti");

class LaserPanel : public ::testing::Test {
protected:
    LaserPanel() {
        AppTest::Qt();
        ResourceStore::SetRoot(CORVANE_SOURCE_DIR "/Resources");
        UViewResources::SetFolder(CORVANE_BINARY_DIR "/Resources/views");
        MyRegisterClasses();
        // The resource folders have to be set and the pane classes registered by now, because the
        // view is built from its resource with those classes.
        mPanel = UReanimator::CreateView<CPrefView_Laser>(kLaserPanelView, &mRoot, &mTop);
    }
    ~LaserPanel() override {
        // The panel was created inside mRoot and goes with its other panes here, so mPanel is not
        // deleted separately. The resource roots are reset afterwards, as they are shared by the
        // whole process and would otherwise carry over to other tests.
        mRoot.DeleteAllSubPanes();
        UViewResources::SetFolder("");
        ResourceStore::SetRoot("");
    }
    LPane& Pane(PaneIDT id) { return *mPanel->FindPaneByIDOrFail(id); }
    SInt32 ValueOf(PaneIDT id) { return Pane(id).GetValue(); }
    void Click(PaneIDT id) { dynamic_cast<LControl&>(Pane(id)).SimulateHotSpotClick(1, 0); }
    // The radio buttons' pane IDs serve as the place numbers, so the result can be compared with
    // mSoftKeyPosition.
    PaneIDT Place() { return dynamic_cast<LRadioGroupView&>(Pane(kPlaces)).GetCurrentRadioID(); }

    RootView mRoot{600, 400};
    LCommander mTop{nullptr};
    CPrefView_Laser* mPanel = nullptr;
};

void SetLaser(CCorvaneSettings& ioSettings, bool inStrip, SInt32 inPlace, SInt32 inTimeout) {
    ioSettings.mLaser.mSoftKeyStrip = inStrip;
    ioSettings.mLaser.mSoftKeyPosition = inPlace;
    ioSettings.mLaser.mLaserTimeout = inTimeout;
}

TEST_F(LaserPanel, ShowsTheLaserSettingsAndStoresThemUnchanged) {
    struct Case {
        bool strip;
        SInt32 place;
        SInt32 timeout;  // the panel takes any, even what the general panel refuses
    };
    // The time-outs 0 and 10001 lie outside the general panel's range of 1 to 10000, yet must pass
    // Validate and be stored unchanged.
    const Case cases[] = {{true, 3, 120}, {false, 4, 0}, {true, 1, 10001}, {false, 2, 60}};
    for (const Case& c : cases) {
        CCorvaneSettings shown;
        SetLaser(shown, c.strip, c.place, c.timeout);
        mPanel->SetPreferences(shown);
        EXPECT_EQ(ValueOf(kSoftKeys), c.strip ? 1 : 0) << c.place;
        EXPECT_EQ(Place(), PaneIDT(c.place));
        EXPECT_EQ(ValueOf(kTimeout), c.timeout);
        EXPECT_EQ(Pane(kPlaceBox).IsEnabled(), c.strip) << c.place;
        EXPECT_EQ(shown.mLaser.mLaserTimeout, c.timeout) << "loading leaves the settings alone";

        long badPane = 0;
        EXPECT_TRUE(mPanel->Validate(&badPane));
        EXPECT_EQ(badPane, 0);
        CCorvaneSettings stored;
        // Filled with values that no case uses: the opposite strip state, place 9 and time-out 77.
        // A field that GetPreferences failed to write would therefore be noticed.
        SetLaser(stored, !c.strip, 9, 77);
        mPanel->GetPreferences(stored);
        EXPECT_EQ(stored.mLaser.mSoftKeyStrip, c.strip) << c.place;
        EXPECT_EQ(stored.mLaser.mSoftKeyPosition, c.place);
        EXPECT_EQ(stored.mLaser.mLaserTimeout, c.timeout);
    }
}

TEST_F(LaserPanel, ThePlaceCanBeChosenOnlyWhileTheStripIsOn) {
    CCorvaneSettings settings;
    SetLaser(settings, false, 1, 60);
    mPanel->SetPreferences(settings);
    ASSERT_FALSE(Pane(kPlaceBox).IsEnabled());
    Click(kSoftKeys);
    EXPECT_TRUE(Pane(kPlaceBox).IsEnabled());
    Click(kSoftKeys);
    EXPECT_FALSE(Pane(kPlaceBox).IsEnabled());
    Click(kSoftKeys);
    EXPECT_TRUE(Pane(kPlaceBox).IsEnabled());

    // Loaded again, the panel follows the new settings and still hears the checkbox.
    CCorvaneSettings off;
    // The strip is on at this point, so loading it as off shows that the box follows a reload and
    // not just clicks.
    SetLaser(off, false, 2, 30);
    mPanel->SetPreferences(off);
    EXPECT_FALSE(Pane(kPlaceBox).IsEnabled());
    Click(kSoftKeys);
    EXPECT_TRUE(Pane(kPlaceBox).IsEnabled());
    Click(PaneIDT(4));
    Pane(kTimeout).SetDescriptor(LStr255("250"));

    // settings still holds off, 1 and 60 from the start, so all three values found below must have
    // come from the panel.
    mPanel->GetPreferences(settings);
    EXPECT_TRUE(settings.mLaser.mSoftKeyStrip);
    EXPECT_EQ(settings.mLaser.mSoftKeyPosition, 4);
    EXPECT_EQ(settings.mLaser.mLaserTimeout, 250);
}

}  // namespace
