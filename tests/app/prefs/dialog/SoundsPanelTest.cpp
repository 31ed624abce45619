// The sounds panel: the popup items the stored codes load as, the codes the
// chosen items store, and the sound each Play button tries.
#include <gtest/gtest.h>

#include <vector>

#include "CCorvanePrefViewSounds.h"
#include "PrefsDialogTestSupport.h"
#include "URegistrar.h"

namespace {

using namespace PrefsTest;

// The layout creates the panel, so the test holds no pointer to it; the codes played are collected
// here instead, in the order of the clicks.
std::vector<int> sPlayed;

// The panel as the layout makes it, with the board's speaker replaced by a record.
class RecordingSoundsPanel : public CPrefView_Sounds {
public:
    using CPrefView_Sounds::CPrefView_Sounds;

protected:
    void PlayBoardSound(int inCode) override { sPlayed.push_back(inCode); }
};

class SoundsPanel : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        sPlayed.clear();
        // The recording class takes over the real panel's class_ID, so a layout that asks for the
        // sounds panel gets the recorder.
        TRegistrar<RecordingSoundsPanel>::Register(CPrefView_Sounds::class_ID);
    }
    void TearDown() override {
        // The registration is not tied to the fixture object, so the real class goes back under
        // its ID before the base fixture is torn down.
        TRegistrar<CPrefView_Sounds>::Register();
        Fixture::TearDown();
    }
};

TEST(SoundLists, FindSoundGivesTheItemOfACode) {
    struct Case {
        const int* list;
        int code;
        SInt32 item;
    };
    // A code the list lacks falls back to item 1, the item of code 0: 7 among the button sounds, 3
    // and -2 among the touch sounds. In the button list -1 gives 0 instead, which is no item.
    // Button code 1 is item 3 because item 2 is a separator.
    const Case cases[] = {
        {CPrefView_Sounds::kButtonSounds, 0, 1},  {CPrefView_Sounds::kButtonSounds, 1, 3},
        {CPrefView_Sounds::kButtonSounds, 6, 9},  {CPrefView_Sounds::kButtonSounds, 7, 1},
        {CPrefView_Sounds::kButtonSounds, -1, 0}, {CPrefView_Sounds::kTouchSounds, 10, 7},
        {CPrefView_Sounds::kTouchSounds, 3, 1},   {CPrefView_Sounds::kTouchSounds, -2, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(CPrefView_Sounds::FindSound(c.list, c.code), c.item) << c.code;
}

TEST_F(SoundsPanel, ShowsTheStoredSoundsStoresTheChosenOnesAndTriesThemAtOnce) {
    CCorvaneSettings settings;
    CSoundPrefs& sounds = settings.mSound;
    sounds.mButtonSound = 5;
    sounds.mPenTouchSound = 8;
    sounds.mErrorSound = 42;  // not in the list: no sound
    sounds.mEraserTouchSound = 0;
    const auto choose = [](LWindow& d, const char* popup, SInt32 item) {
        dynamic_cast<LControl&>(Pane(d, Code(popup))).SetValue(item);
    };
    ASSERT_TRUE(Run(settings, 0,
                    {
                        [&](LWindow& d) {
                            ChooseTab(d, TabOf(d, CPrefView_Sounds::class_ID));
                            EXPECT_EQ(ValueOf(d, FourCC("Pres")), 8);
                            EXPECT_EQ(ValueOf(d, FourCC("PenD")), 4);
                            EXPECT_EQ(ValueOf(d, FourCC("Errr")), 1);
                            EXPECT_EQ(ValueOf(d, FourCC("Eras")), 1);
                            // These clicks come before any choice, so they try the stored sounds:
                            // 5 as it is, pen touch 8 as its immediate code 12, and 0 for both the
                            // unlisted 42 and the eraser's 0.
                            for (const char* play : {"SdBp", "SdPd", "SdEr", "SdEa"}) User::Click(d, Code(play));
                            choose(d, "Pres", 3);
                            choose(d, "PenD", 6);
                            choose(d, "Errr", 2);  // a separator
                            choose(d, "Eras", 7);
                            // Play follows the popup as it stands before OK: item 6 means stored
                            // code 9, tried as 13, which is the fifth entry recorded.
                            User::Click(d, FourCC("SdPd"));
                            User::Click(d, FourCC("OK  "));
                        },
                    }));
    // The touch sounds are tried with their immediate codes.
    EXPECT_EQ(sPlayed, (std::vector<int>{5, 12, 0, 0, 13}));
    // The chosen items turn back into codes: item 3 into 1, item 6 into 9 and item 7 into 10. The
    // separator, item 2, stores 0, the same as no sound.
    EXPECT_EQ(sounds.mButtonSound, 1);
    EXPECT_EQ(sounds.mPenTouchSound, 9);
    EXPECT_EQ(sounds.mErrorSound, 0);
    EXPECT_EQ(sounds.mEraserTouchSound, 10);
}

}  // namespace
