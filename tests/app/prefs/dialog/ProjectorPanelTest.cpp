// The projector panel: the saved calibration kept or discarded, the
// remembered screen taken from the only screen, and the screen chosen through
// the screen selection dialog when one is installed, and the picture of each
// alignment method.
#include <gtest/gtest.h>

#include "CCorvanePrefViewProjector.h"
#include "DisplayList.h"
#include "LPicture.h"
#include "LStaticText.h"
#include "PrefsDialogTestSupport.h"
#include "QuickDrawTestSupport.h"
#include "ScreenChoice.h"

namespace {

using namespace PrefsTest;

// Runs the projector panel on one or two pretend screens and checks the calibration, the
// remembered screen and the alignment picture. Each dialog is opened, switched to the projector
// tab by the panel's class ID and closed with OK, after which the settings are compared. The main
// screen is a member that tests share as the expected device. The screen chooser is installed
// globally and may capture a test's locals by reference, so TearDown clears it before a later test
// could call it.
class ProjectorPanel : public Fixture {
protected:
    void TearDown() override {
        ScreenChoice::SetChooser(nullptr);
        Fixture::TearDown();
    }
    FakeDisplayList mDisplays;
    // Initialised from the display list, so it must stay declared after it: members are built in
    // declaration order. The screen is 1024 wide and 768 high.
    GDHandle mMain = mDisplays.AddDisplay(Rect{0, 0, 768, 1024}, true);
};

// How many pixels of the picture are drawn in the targets' blue.
int TargetPixelsOf(ResIDT id) {
    // White, black and greys have equal red and blue and give 0, so they are not counted; pure
    // blue gives 255 and is.
    return QDTest::CountPixels(QDTest::PlayedResource(id), [](QRgb p) { return qBlue(p) - qRed(p) > 80; });
}

TEST_F(ProjectorPanel, TheAlignmentPictureShowsTheStoredAndTheChosenMethod) {
    struct Case {
        SInt32 method;
        ResIDT picture;
    };
    std::map<ResIDT, int> targets;
    // Method 7 stands for an unknown value and must load the same picture as method 1.
    for (const Case c : {Case{1, 1113}, Case{2, 1114}, Case{3, 1115}, Case{7, 1113}}) {
        CCorvaneSettings settings;
        settings.mProjector.mAlignmentType = c.method;
        ResIDT loaded = 0, chosen = 0;
        SInt32 shown = 0;
        ASSERT_TRUE(Run(settings, 0, {[&](LWindow& d) {
                            ChooseTab(d, TabOf(d, CPrefView_Projector::class_ID));
                            auto& picture = dynamic_cast<LPicture&>(Pane(d, FourCC("Apct")));
                            loaded = picture.GetPictureID();
                            shown = ValueOf(d, FourCC("Atyp"));
                            // Picks a method other than the one loaded: 3 normally, or 2 when 3
                            // was stored. The picture therefore has to change each time.
                            Pane(d, FourCC("Atyp")).SetValue(c.method == 3 ? 2 : 3);
                            // Read before OK is clicked, so the picture must follow the popup at
                            // once.
                            chosen = picture.GetPictureID();
                            User::Click(d, FourCC("OK  "));
                        }}));
        EXPECT_EQ(loaded, c.picture) << c.method;
        // An unknown method calibrates with four points, and the popup says so.
        EXPECT_EQ(shown, c.method == 7 ? 1 : c.method);
        EXPECT_EQ(chosen, c.method == 3 ? 1114 : 1115) << c.method;
        // Counts the picture resource itself, not the pane. Methods 1 and 7 share an entry, so the
        // map ends with three.
        targets[c.picture] = TargetPixelsOf(c.picture);
    }
    // Each method's picture shows more targets than the one before.
    EXPECT_GT(targets[1113], 0);
    EXPECT_GT(targets[1114], targets[1113]);
    EXPECT_GT(targets[1115], targets[1114]);
}

TEST_F(ProjectorPanel, TurningTheSavedCalibrationOffDiscardsItAndLeavingItOnKeepsIt) {
    // Both passes start from the same valid calibration; the only difference is the click that
    // turns it off.
    for (const bool keep : {true, false}) {
        CCorvaneSettings settings;
        CProjectorPrefs& projector = settings.mProjector;
        projector.mKeepCalibration = true;
        projector.mMapper.mQuadratic.mValid = true;
        projector.mCalibratedDevice.SetDevice(mMain);
        ASSERT_TRUE(Run(settings, 0, {[&](LWindow& d) {
                            ChooseTab(d, TabOf(d, CPrefView_Projector::class_ID));
                            EXPECT_EQ(ValueOf(d, FourCC("UseP")), 1);
                            if (!keep) User::Click(d, FourCC("UseP"));
                            User::Click(d, FourCC("OK  "));
                        }}));
        EXPECT_EQ(projector.mKeepCalibration, keep);
        EXPECT_EQ(projector.mMapper.mQuadratic.mValid, keep);
        // Turning the option off must drop both halves of the saved state, the mapping's valid
        // flag and the screen it was made for.
        EXPECT_EQ(projector.mCalibratedDevice.GetDevice(), keep ? mMain : nullptr);
    }
}

TEST_F(ProjectorPanel, RememberingWithOneScreenTakesTheMainScreenAndWithoutADialogNoneCanBeChosen) {
    CCorvaneSettings settings;
    CProjectorPrefs& projector = settings.mProjector;
    projector.mRememberMonitor = false;
    // Starts with no screen remembered, so the main screen found at the end can only come from
    // ticking the option.
    projector.mProjectorDevice.SetDevice(nullptr);
    ASSERT_TRUE(Run(settings, 0, {[&](LWindow& d) {
                        ChooseTab(d, TabOf(d, CPrefView_Projector::class_ID));
                        // No chooser is installed in this test, so the button that would call it
                        // must be disabled.
                        EXPECT_FALSE(Pane(d, FourCC("ChMo")).IsEnabled());
                        User::Click(d, FourCC("RmMo"));
                        Str255 name;
                        Pane(d, FourCC("Moni")).GetDescriptor(name);
                        // A Str255 keeps its length in byte 0 and its text from byte 1, hence the
                        // offset and the explicit length.
                        EXPECT_EQ(std::string(reinterpret_cast<const char*>(name + 1), name[0]),
                                  CGDevice(mMain).GetName());
                        User::Click(d, FourCC("OK  "));
                    }}));
    EXPECT_TRUE(projector.mRememberMonitor);
    EXPECT_EQ(projector.mProjectorDevice.GetDevice(), mMain);
}

TEST_F(ProjectorPanel, TheScreenSelectionChoosesTheProjectorScreen) {
    // Placed directly right of the main screen, from 1024 to 1824, and not marked as main.
    GDHandle second = mDisplays.AddDisplay(Rect{0, 1024, 600, 1824}, false);
    int asked = 0;
    ScreenChoice::SetChooser([&](GDHandle& ioScreen, bool askAlways) {
        ++asked;
        EXPECT_TRUE(askAlways);
        // The choice is handed back through the reference, and returning true accepts it. The
        // panel starts on the main screen, so storing the second one shows the answer was used.
        ioScreen = second;
        return true;
    });
    CCorvaneSettings settings;
    settings.mProjector.mRememberMonitor = true;
    settings.mProjector.mProjectorDevice.SetDevice(mMain);
    ASSERT_TRUE(Run(settings, 0, {[&](LWindow& d) {
                        ChooseTab(d, TabOf(d, CPrefView_Projector::class_ID));
                        User::Click(d, FourCC("ChMo"));
                        User::Click(d, FourCC("OK  "));
                    }}));
    // The button asks once; OK must store that answer without asking again.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(settings.mProjector.mProjectorDevice.GetDevice(), second);
}

}  // namespace
