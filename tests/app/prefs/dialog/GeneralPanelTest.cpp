// The general panel: what it shows, what it stores, the strip position it
// keeps and the laser time-out it refuses.
#include <gtest/gtest.h>

#include "AlertIDs.h"
#include "CCorvanePrefViewGeneral.h"
#include "PrefsDialogTestSupport.h"

namespace {

using namespace PrefsTest;

// Runs the whole preferences dialog with lists of steps that play the user on the general panel.
// Settings are loaded when the dialog opens, changed through its controls and written back on OK,
// so each test prepares a CCorvaneSettings, lets Run act on it and then compares. Besides plain
// storing, the tests cover the soft key strip, whose positions are shown only while the soft keys
// are on, and the laser time-out, where a refused value keeps the dialog open until a valid one is
// typed.
constexpr PaneIDT kTimeout = FourCC("PDti");
constexpr PaneIDT kStrip = FourCC("Skvw");
constexpr PaneIDT kSoftKeys = FourCC("TchX");

class GeneralPanel : public Fixture {};

TEST_F(GeneralPanel, ShowsTheSettingsAndStoresWhatTheUserChanged) {
    CCorvaneSettings settings;
    // A reference into settings, so the checks after Run read what the dialog wrote there.
    CGeneralPrefs& general = settings.mGeneral;
    general.mRestoreWindowPlaces = true;
    general.mReopenDocuments = false;
    general.mKeepBoardContent = true;
    general.mAutoSave = false;
    general.mAutoSaveMinutes = 7;
    general.mAutoSnap = true;
    general.mAutoSnapMinutes = 9;
    general.mWarnLargeMail = true;
    general.mMailSizeLimitKB = 2048;
    // Starts off, so that finding it on after OK proves the panel wrote it; no step touches it.
    general.mToolbarOrientation = false;
    settings.mLaser.mSoftKeyStrip = true;
    settings.mLaser.mSoftKeyPosition = 3;
    settings.mLaser.mLaserTimeout = 120;

    // The first step only reads, so it sees the panel as loaded; the second then makes the
    // changes.
    const bool confirmed = Run(settings, 0,
                               {
                                   [](LWindow& d) {
                                       EXPECT_EQ(ShownPanelID(d), CPrefView_General::class_ID);
                                       EXPECT_EQ(ValueOf(d, FourCC("PWPs")), 1);
                                       EXPECT_EQ(ValueOf(d, FourCC("OPrF")), 0);
                                       EXPECT_EQ(ValueOf(d, FourCC("RmWB")), 1);
                                       EXPECT_EQ(ValueOf(d, FourCC("AutS")), 0);
                                       EXPECT_EQ(ValueOf(d, FourCC("Minu")), 7);
                                       EXPECT_EQ(ValueOf(d, FourCC("AuSN")), 1);
                                       EXPECT_EQ(ValueOf(d, FourCC("MinS")), 9);
                                       EXPECT_EQ(ValueOf(d, FourCC("EMWr")), 1);
                                       EXPECT_EQ(ValueOf(d, FourCC("EMSz")), 2048);
                                       EXPECT_EQ(ValueOf(d, kTimeout), 120);
                                       EXPECT_TRUE(Pane(d, kStrip).IsVisible());
                                       // The stored position wins over the button the layout turns on.
                                       const SInt32 expected[] = {0, 0, 1, 0};
                                       // The radio buttons' pane IDs 1 to 4 are also the stored
                                       // positions. With position 3 stored, only expected[2] is 1.
                                       for (SInt32 id = 1; id <= 4; ++id)
                                           EXPECT_EQ(ValueOf(d, PaneIDT(id)), expected[id - 1]) << id;
                                   },
                                   [](LWindow& d) {
                                       // AutS was loaded off and PWPs on, so one click on each
                                       // covers both directions. Settings that no click or typing
                                       // touches, such as OPrF and EMSz, must come back as they
                                       // were.
                                       User::Click(d, FourCC("AutS"));
                                       Type(d, FourCC("Minu"), "12");
                                       User::Click(d, FourCC("PWPs"));
                                       Type(d, FourCC("MinS"), "3");
                                       // 10000 is the highest time-out accepted, so OK goes
                                       // through without an alert.
                                       Type(d, kTimeout, "10000");
                                       User::Click(d, PaneIDT(4));
                                       EXPECT_EQ(ValueOf(d, PaneIDT(3)), 0) << "one strip position at a time";
                                       // A second click on a checkbox would turn it off. Here it
                                       // must not, or no position would be chosen.
                                       User::Click(d, PaneIDT(4));
                                       EXPECT_EQ(ValueOf(d, PaneIDT(4)), 1)
                                           << "clicking the position that is on keeps it on";
                                       // Soft keys off hides the positions but keeps the one chosen.
                                       User::Click(d, kSoftKeys);
                                       EXPECT_FALSE(Pane(d, kStrip).IsVisible());
                                       User::Click(d, FourCC("OK  "));
                                   },
                               });

    ASSERT_TRUE(confirmed);
    EXPECT_FALSE(general.mRestoreWindowPlaces);
    EXPECT_FALSE(general.mReopenDocuments);
    EXPECT_TRUE(general.mKeepBoardContent);
    EXPECT_TRUE(general.mAutoSave);
    EXPECT_EQ(general.mAutoSaveMinutes, 12);
    EXPECT_TRUE(general.mAutoSnap);
    EXPECT_EQ(general.mAutoSnapMinutes, 3);
    EXPECT_TRUE(general.mWarnLargeMail);
    EXPECT_EQ(general.mMailSizeLimitKB, 2048);
    EXPECT_TRUE(general.mToolbarOrientation) << "always stored on";
    EXPECT_FALSE(settings.mLaser.mSoftKeyStrip);
    EXPECT_EQ(settings.mLaser.mSoftKeyPosition, 4);
    EXPECT_EQ(settings.mLaser.mLaserTimeout, 10000);
}

TEST_F(GeneralPanel, ThePositionsFollowTheSoftKeysAlsoWhenLoadedBehindAnotherPanel) {
    for (bool softKeys : {false, true}) {
        CCorvaneSettings settings;
        settings.mLaser.mSoftKeyStrip = softKeys;
        // Opening on the pens panel means the general panel gets its values while hidden. The
        // strip's visibility can then be judged only after its tab has been chosen.
        Run(settings, CCorvanePrefsDialog::firstPanel_Pens,
            {
                [&](LWindow& d) {
                    EXPECT_FALSE(Pane(d, kStrip).IsVisible()) << "its panel is not showing";
                    ChooseTab(d, TabOf(d, CPrefView_General::class_ID));
                    EXPECT_EQ(Pane(d, kStrip).IsVisible(), softKeys);
                    // The click reverses the loaded state, so over the two rounds the strip is
                    // seen both appearing and disappearing.
                    User::Click(d, kSoftKeys);
                    EXPECT_EQ(Pane(d, kStrip).IsVisible(), !softKeys);
                    // Cancel ends the round, so the result of Run is not checked for a
                    // confirmation.
                    User::Click(d, FourCC("Cncl"));
                },
            });
    }
}

TEST_F(GeneralPanel, RefusesALaserTimeOutOutsideOneToTenThousand) {
    struct Case {
        const char* typed;
        bool accepted;
    };
    // 0 and 10001 lie just outside the range, 1 and 10000 on its edges. 99999999999 is too large
    // for 32 bits and must be refused, not cut down to some number that happens to fit.
    const Case cases[] = {{"0", false},           {"10001", false}, {"-5", false},
                          {"99999999999", false}, {"1", true},      {"10000", true}};
    for (const Case& c : cases) {
        mAlerts.mShown.clear();
        CCorvaneSettings settings;
        // Declared outside the steps because the second step fills it while the dialog is open and
        // it is compared after Run has returned.
        PaneIDT focused = 0;
        std::vector<Step> steps = {[&](LWindow& d) {
            Type(d, kTimeout, c.typed);
            User::Click(d, FourCC("OK  "));
        }};
        if (!c.accepted) {
            // Reached only when the first OK was refused. The focus is read before typing, as Type
            // could itself move the keyboard to the field.
            steps.push_back([&](LWindow& d) {
                // The target is a commander and need not be a pane. If it is none, or there is no
                // target, the cast gives null and focused becomes 0, which cannot equal kTimeout.
                auto* target = dynamic_cast<LPane*>(LCommander::GetTarget());
                focused = target != nullptr ? target->GetPaneID() : 0;
                Type(d, kTimeout, "250");
                User::Click(d, FourCC("OK  "));
            });
        }
        ASSERT_TRUE(Run(settings, 0, std::move(steps))) << c.typed;
        if (c.accepted) {
            EXPECT_TRUE(mAlerts.mShown.empty()) << c.typed;
            EXPECT_EQ(settings.mLaser.mLaserTimeout, std::atoi(c.typed));
            // Leaves before the checks for a refusal. It also keeps std::atoi to the accepted
            // texts, so the one too large for an int never reaches it.
            continue;
        }
        ASSERT_EQ(mAlerts.mShown.size(), 1u) << c.typed;
        EXPECT_EQ(mAlerts.mShown[0].alertID, ALRT_OutOfRange);
        EXPECT_EQ(mAlerts.mShown[0].kind, AlertKind::Note);
        EXPECT_EQ(mAlerts.mShown[0].params[0], "1");
        EXPECT_EQ(mAlerts.mShown[0].params[1], "10000");
        EXPECT_EQ(focused, kTimeout) << "the refused field has the keyboard";
        EXPECT_EQ(settings.mLaser.mLaserTimeout, 250) << "stored only once accepted";
    }
}

}  // namespace
