// The replay panel: the end-of-page choices it shows and stores, and how
// editing a number turns on the choice that number belongs to.
#include <gtest/gtest.h>

#include "CCorvanePrefViewReplay.h"
#include "PrefsDialogTestSupport.h"

namespace {

using namespace PrefsTest;

// Opens the dialog on the replay panel, checks how stored values appear, operates the controls and
// compares the settings after OK. The page ending is one choice out of three with a waiting time
// attached, and the pause limit is a switch with its own number. The page ending controls are
// enabled only for optimised replay, so the order of clicks matters.
class ReplayPanel : public Fixture {};

TEST_F(ReplayPanel, ShowsTheEndOfPageChoicesAndStoresWhatTheUserChose) {
    struct Case {
        SInt16 action;
        const char* shown;
    };
    // Actions 0, 1 and 2 each have a button; 7 has none and must appear as Cont, like 0.
    const Case cases[] = {{0, "Cont"}, {1, "Paus"}, {2, "Dela"}, {7, "Cont"}};
    for (const Case& c : cases) {
        CCorvaneSettings settings;
        CReplayPrefs& replay = settings.mReplay;
        replay.mOptimized = true;
        replay.mPageEndAction = c.action;
        replay.mPageEndWaitSeconds = 8;
        replay.mLimitPauses = false;
        replay.mMaxPauseSeconds = 4;
        ASSERT_TRUE(Run(settings, CCorvanePrefsDialog::firstPanel_Replay,
                        {
                            [&](LWindow& d) {
                                EXPECT_EQ(ShownPanelID(d), CPrefView_Replay::class_ID);
                                EXPECT_EQ(ValueOf(d, FourCC("Opto")), 1);
                                EXPECT_EQ(ValueOf(d, FourCC("Real")), 0);
                                EXPECT_TRUE(Pane(d, FourCC("OptP")).IsEnabled());
                                EXPECT_EQ(ValueOf(d, Code(c.shown)), 1) << c.action;
                                EXPECT_EQ(ValueOf(d, FourCC("MdDL")), 8);
                                EXPECT_EQ(ValueOf(d, FourCC("Maxi")), 0);
                                EXPECT_EQ(ValueOf(d, FourCC("MxDL")), 4);
                                // Every case ends with the same clicks, so the checks after Run
                                // are the same whichever action was loaded. The page ending is
                                // chosen before switching to Real, which disables its controls.
                                User::Click(d, FourCC("Paus"));
                                User::Click(d, FourCC("Maxi"));
                                User::Click(d, FourCC("Real"));
                                EXPECT_FALSE(Pane(d, FourCC("OptP")).IsEnabled())
                                    << "page endings apply to optimised replay only";
                                User::Click(d, FourCC("OK  "));
                            },
                        }));
        EXPECT_FALSE(replay.mOptimized);
        // The choice is stored although its controls were disabled when OK was clicked; switching
        // the replay mode must not lose it.
        EXPECT_EQ(replay.mPageEndAction, 1);
        EXPECT_TRUE(replay.mLimitPauses);
        // The two numbers were not edited and must come back as loaded, although the choices
        // around them changed.
        EXPECT_EQ(replay.mPageEndWaitSeconds, 8);
        EXPECT_EQ(replay.mMaxPauseSeconds, 4);
    }
}

TEST_F(ReplayPanel, EditingANumberTurnsOnItsChoice) {
    CCorvaneSettings settings;
    CReplayPrefs& replay = settings.mReplay;
    replay.mOptimized = false;
    replay.mPageEndAction = 0;
    replay.mLimitPauses = false;
    ASSERT_TRUE(Run(settings, CCorvanePrefsDialog::firstPanel_Replay,
                    {
                        [](LWindow& d) {
                            EXPECT_FALSE(Pane(d, FourCC("OptP")).IsEnabled());
                            EXPECT_EQ(ValueOf(d, FourCC("Dela")), 0) << "loading the numbers selects nothing";
                            // Replay starts as not optimised, so this click is needed to enable
                            // the page ending controls before a number is typed there.
                            User::Click(d, FourCC("Opto"));
                            EXPECT_TRUE(Pane(d, FourCC("OptP")).IsEnabled());
                            // Editing the waiting time must select Dela and release Cont, so 12 is
                            // stored together with action 2.
                            TypeKeys(d, FourCC("MdDL"), "12");
                            EXPECT_EQ(ValueOf(d, FourCC("Dela")), 1);
                            EXPECT_EQ(ValueOf(d, FourCC("Cont")), 0);
                            // The pause limit is separate from the page ending: typing 6 switches
                            // Maxi on, and Dela stays chosen, as the stored action 2 shows.
                            TypeKeys(d, FourCC("MxDL"), "6");
                            EXPECT_EQ(ValueOf(d, FourCC("Maxi")), 1);
                            User::Click(d, FourCC("OK  "));
                        },
                    }));
    EXPECT_TRUE(replay.mOptimized);
    EXPECT_EQ(replay.mPageEndAction, 2);
    EXPECT_EQ(replay.mPageEndWaitSeconds, 12);
    EXPECT_TRUE(replay.mLimitPauses);
    EXPECT_EQ(replay.mMaxPauseSeconds, 6);
}

}  // namespace
