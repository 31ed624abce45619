// The projector panel: the saved calibration kept or discarded, the
// remembered screen taken from the only screen, and the screen chosen through
// the screen selection dialog when one is installed.
#include <gtest/gtest.h>

#include "../../support/PrefsDialogTestSupport.h"
#include "CCorvanePrefViewProjector.h"
#include "DisplayList.h"
#include "LStaticText.h"
#include "ScreenChoice.h"

namespace {

using namespace PrefsTest;

// Drives the projector tab of the preferences dialog over a fake display list whose one standing
// screen is mMain. Each test fills a CCorvaneSettings, hands Run a script of clicks that ends with
// OK, and reads the same settings again once Run has returned. The screen chooser belongs to
// ScreenChoice and not to the fixture, so it outlives a test unless TearDown clears it.
class ProjectorPanel : public Fixture {
protected:
    void TearDown() override {
        // A chooser set by a test holds references to that test's locals, which are gone by now; a
        // later call would use them.
        ScreenChoice::SetChooser(nullptr);
        Fixture::TearDown();
    }
    FakeDisplayList mDisplays;
    // The initialiser calls mDisplays, so that member must stay declared first. Rect runs top,
    // left, bottom, right: this screen is 1024 wide and 768 high.
    GDHandle mMain = mDisplays.AddDisplay(Rect{0, 0, 768, 1024}, true);
};

TEST_F(ProjectorPanel, TurningTheSavedCalibrationOffDiscardsItAndLeavingItOnKeepsIt) {
    for (const bool keep : {true, false}) {
        CCorvaneSettings settings;
        CProjectorPrefs& projector = settings.mProjector;
        projector.mKeepCalibration = true;
        projector.mMapper.mQuadratic.mValid = true;
        projector.mCalibratedDevice.SetDevice(mMain);
        ASSERT_TRUE(Run(settings, 0, {[&](LWindow& d) {
                            ChooseTab(d, TabOf(d, CPrefView_Projector::class_ID));
                            EXPECT_EQ(ValueOf(d, FourCC("UseP")), 1);
                            // The box starts ticked, so one click clears it. The other pass clicks
                            // only OK, which shows that OK by itself discards nothing.
                            if (!keep) User::Click(d, FourCC("UseP"));
                            User::Click(d, FourCC("OK  "));
                        }}));
        EXPECT_EQ(projector.mKeepCalibration, keep);
        EXPECT_EQ(projector.mMapper.mQuadratic.mValid, keep);
        EXPECT_EQ(projector.mCalibratedDevice.GetDevice(), keep ? mMain : nullptr);
    }
}

TEST_F(ProjectorPanel, RememberingWithOneScreenTakesTheMainScreenAndWithoutADialogNoneCanBeChosen) {
    CCorvaneSettings settings;
    CProjectorPrefs& projector = settings.mProjector;
    projector.mRememberMonitor = false;
    // With no screen stored beforehand, finding mMain after OK can only be the panel's doing.
    projector.mProjectorDevice.SetDevice(nullptr);
    ASSERT_TRUE(Run(settings, 0, {[&](LWindow& d) {
                        ChooseTab(d, TabOf(d, CPrefView_Projector::class_ID));
                        EXPECT_FALSE(Pane(d, FourCC("ChMo")).IsEnabled());
                        User::Click(d, FourCC("RmMo"));
                        Str255 name;
                        Pane(d, FourCC("Moni")).GetDescriptor(name);
                        // A Str255 keeps its length in byte 0 and its text from byte 1 on.
                        EXPECT_EQ(std::string(reinterpret_cast<const char*>(name + 1), name[0]),
                                  CGDevice(mMain).GetName());
                        User::Click(d, FourCC("OK  "));
                    }}));
    EXPECT_TRUE(projector.mRememberMonitor);
    EXPECT_EQ(projector.mProjectorDevice.GetDevice(), mMain);
}

TEST_F(ProjectorPanel, TheScreenSelectionChoosesTheProjectorScreen) {
    // Its left edge, 1024, is the main screen's right edge, so the two lie side by side without
    // overlapping.
    GDHandle second = mDisplays.AddDisplay(Rect{0, 1024, 600, 1824}, false);
    int asked = 0;
    ScreenChoice::SetChooser([&](GDHandle& ioScreen, bool askAlways) {
        ++asked;
        EXPECT_TRUE(askAlways);
        ioScreen = second;
        return true;
    });
    CCorvaneSettings settings;
    settings.mProjector.mRememberMonitor = true;
    // Starts on the main screen, so that ending on the second one proves the choice was stored.
    settings.mProjector.mProjectorDevice.SetDevice(mMain);
    ASSERT_TRUE(Run(settings, 0, {[&](LWindow& d) {
                        ChooseTab(d, TabOf(d, CPrefView_Projector::class_ID));
                        User::Click(d, FourCC("ChMo"));
                        User::Click(d, FourCC("OK  "));
                    }}));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(settings.mProjector.mProjectorDevice.GetDevice(), second);
}

}  // namespace
