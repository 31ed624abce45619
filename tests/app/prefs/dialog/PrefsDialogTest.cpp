// The preferences dialog as a whole: Cancel, the Defaults button, and the
// change made through the application's Preferences command, announced,
// followed by the documents' timers and undone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <string>
#include <vector>

#include "AppCommands.h"
#include "CCorvaneDoc.h"
#include "CCorvanePrefs.h"
#include "DisplayList.h"
#include "LListener.h"
#include "LMenuBar.h"
#include "LMoreControls.h"
#include "LStr255.h"
#include "LView.h"
#include "PrefsDialogTestSupport.h"

namespace {

using namespace PrefsTest;

// Exercises the dialog in two ways: directly on a local settings object through Run, and through
// the application's Preferences command on its live settings. In the second way a User holding the
// steps must exist before ProcessCommand is called, because the dialog opens and closes inside
// that call. The direct tests check what OK, Cancel and Defaults do to the settings and how tabs,
// panels and window behave. The others also watch listeners, autosave timers, menus and undo. The
// panel last shown outlives a single dialog, so the order of openings matters where it is tested.
class PrefsDialog : public Fixture {};

// Counts the broadcasts of message 3100 and ignores others. A test that adds one as a listener
// must remove it before returning, since it is a local and the preferences object would keep a
// pointer to it.
struct Announcements : LListener {
    void ListenToMessage(MessageT message, void*) override {
        if (message == 3100) ++mCount;
    }
    int mCount = 0;
};

TEST_F(PrefsDialog, CancelLeavesTheSettingsAsTheyWereEvenAfterDefaults) {
    CCorvaneSettings settings;
    settings.mGeneral.mAutoSaveMinutes = 42;
    settings.mGeneral.mReopenDocuments = false;
    settings.mLaser.mLaserTimeout = 77;
    EXPECT_FALSE(Run(settings, 0,
                     {
                         [](LWindow& d) {
                             // Leaves an unsaved edit behind, so the next step shows that Defaults
                             // replaces typed text as well as the stored 42.
                             Type(d, FourCC("Minu"), "3");
                             User::Click(d, FourCC("Dflt"));
                         },
                         [](LWindow& d) {
                             EXPECT_EQ(ValueOf(d, FourCC("Minu")), CCorvaneSettings().mGeneral.mAutoSaveMinutes);
                             User::Click(d, FourCC("OPrF"));
                             User::Click(d, FourCC("Cncl"));
                         },
                     }));
    EXPECT_EQ(settings.mGeneral.mAutoSaveMinutes, 42);
    EXPECT_FALSE(settings.mGeneral.mReopenDocuments);
    // The timeout belongs to another settings group than the two above; Cancel must spare that
    // group too.
    EXPECT_EQ(settings.mLaser.mLaserTimeout, 77);
}

TEST_F(PrefsDialog, DefaultsReloadTheShownPanelAndAreStoredOnlyByOk) {
    CCorvaneSettings settings;
    settings.mGeneral.mAutoSaveMinutes = 42;
    settings.mLaser.mSoftKeyPosition = 2;
    settings.mLaser.mLaserTimeout = 77;
    // Expected values come from a fresh object, so the test follows a change of the defaults. It
    // proves something only while they differ from the 42, 2 and 77 set above.
    const CCorvaneSettings defaults;
    ASSERT_TRUE(Run(settings, 0,
                    {
                        [](LWindow& d) { User::Click(d, FourCC("Dflt")); },
                        [&](LWindow& d) {
                            EXPECT_EQ(ValueOf(d, FourCC("Minu")), defaults.mGeneral.mAutoSaveMinutes);
                            EXPECT_EQ(ValueOf(d, FourCC("PDti")), defaults.mLaser.mLaserTimeout);
                            // The soft key buttons use the position itself as pane ID: position 2
                            // is pane 2. The default's button must be on and the one for the old
                            // position off.
                            EXPECT_EQ(ValueOf(d, PaneIDT(defaults.mLaser.mSoftKeyPosition)), 1);
                            EXPECT_EQ(ValueOf(d, PaneIDT(2)), 0);
                            User::Click(d, FourCC("OK  "));
                        },
                    }));
    EXPECT_EQ(settings.mGeneral.mAutoSaveMinutes, defaults.mGeneral.mAutoSaveMinutes);
    EXPECT_EQ(settings.mLaser.mSoftKeyPosition, defaults.mLaser.mSoftKeyPosition);
    EXPECT_EQ(settings.mLaser.mLaserTimeout, defaults.mLaser.mLaserTimeout);
}

TEST_F(PrefsDialog, DefaultsResetOnlyThePanelShowing) {
    CCorvaneSettings settings;
    settings.mGeneral.mAutoSaveMinutes = 42;
    // Both panels start with values of their own; after Defaults and OK the pen size must be reset
    // while the 42 remains.
    settings.mPen.mPenSize = 1.25;
    ASSERT_TRUE(Run(settings, CCorvanePrefsDialog::firstPanel_Pens,
                    {
                        [](LWindow& d) { User::Click(d, FourCC("Dflt")); },
                        [](LWindow& d) { User::Click(d, FourCC("OK  ")); },
                    }));
    EXPECT_DOUBLE_EQ(settings.mPen.mPenSize, CCorvaneSettings().mPen.mPenSize);
    EXPECT_EQ(settings.mGeneral.mAutoSaveMinutes, 42) << "the general panel was not showing";
}

TEST_F(PrefsDialog, TwoRefusingPanelsAreShownLowestFirstThenTheNext) {
    CCorvaneSettings settings;
    std::vector<PaneIDT> shown;
    ASSERT_TRUE(Run(settings, CCorvanePrefsDialog::firstPanel_Pens,
                    {
                        [](LWindow& d) {
                            // One bad value goes in each of two panels. The timeout field belongs
                            // to the general panel, and typing reaches it while the pens panel is
                            // in front.
                            Type(d, FourCC("PnWd"), "9");
                            Type(d, FourCC("PDti"), "0");
                            User::Click(d, FourCC("OK  "));
                        },
                        [&](LWindow& d) {
                            shown.push_back(ShownPanelID(d));
                            // Only the general panel's value is corrected here, so the next OK
                            // gets past that panel and is refused by the pens panel.
                            Type(d, FourCC("PDti"), "5");
                            User::Click(d, FourCC("OK  "));
                        },
                        [&](LWindow& d) {
                            shown.push_back(ShownPanelID(d));
                            Type(d, FourCC("PnWd"), "0.5");
                            User::Click(d, FourCC("OK  "));
                        },
                    }));
    // The general panel comes up first although the pens panel was showing when OK was clicked:
    // the panels' order decides, not the one in front.
    EXPECT_EQ(shown, (std::vector<PaneIDT>{FourCC("PfGn"), FourCC("PfPN")}));
    // One alert for each refused OK: the first click reports the timeout alone, the second the pen
    // width, and the third succeeds.
    EXPECT_EQ(mAlerts.mShown.size(), 2u);
    EXPECT_EQ(settings.mLaser.mLaserTimeout, 5);
    EXPECT_DOUBLE_EQ(settings.mPen.mPenSize, 0.5);
}

TEST_F(PrefsDialog, EveryTabShowsItsOwnPanel) {
    CCorvaneSettings settings;
    Run(settings, 0, {[](LWindow& d) {
            auto& tabs = dynamic_cast<LTabsControl&>(Pane(d, FourCC("TabP")));
            auto& panels = dynamic_cast<CPrefsPanelSwitch&>(Pane(d, FourCC("SwCH")));
            // Tabs and panels share one numbering from 1, and the loops below index both, so their
            // counts must agree first.
            ASSERT_EQ(tabs.CountTabs(), panels.GetPanelCount());
            for (SInt32 i = 1; i <= tabs.CountTabs(); ++i) {
                ChooseTab(d, i);
                EXPECT_EQ(ShownPanel(d), i);
                // Compares every panel with the chosen tab, which catches a panel left visible
                // underneath as well as one that fails to appear.
                for (SInt32 j = 1; j <= panels.GetPanelCount(); ++j) EXPECT_EQ(panels.GetPanel(j)->IsVisible(), i == j);
            }
            User::Click(d, FourCC("Cncl"));
        }});
}

// Every control of a radio group, in every panel.
void CollectRadioGroupControls(LPane& inPane, bool inInGroup, std::vector<LControl*>& ioControls) {
    // The pane itself is judged before its children, and only by the flag handed down, so a
    // control outside a group is passed over.
    if (auto* control = dynamic_cast<LControl*>(&inPane); control != nullptr && inInGroup)
        ioControls.push_back(control);
    if (auto* view = dynamic_cast<LView*>(&inPane)) {
        // Once inside a group the flag stays set for deeper levels, so controls in a plain view
        // nested in a group are collected too.
        const bool group = inInGroup || dynamic_cast<LRadioGroupView*>(view) != nullptr;
        for (LPane* sub : view->GetSubPanes()) CollectRadioGroupControls(*sub, group, ioControls);
    }
}

TEST_F(PrefsDialog, EveryRadioGroupIsMadeOfRadioButtonsAndTheChosenOneStaysChosenWhenClicked) {
    CCorvaneSettings settings;
    Run(settings, 0, {[](LWindow& d) {
            auto& panels = dynamic_cast<CPrefsPanelSwitch&>(Pane(d, FourCC("SwCH")));
            std::vector<LControl*> radios;
            for (SInt32 i = 1; i <= panels.GetPanelCount(); ++i) {
                ChooseTab(d, i);
                CollectRadioGroupControls(*panels.GetPanel(i), false, radios);
            }
            // Without a minimum, a walk that found no controls would let the loop below pass with
            // nothing checked.
            EXPECT_GE(radios.size(), 10u);
            for (LControl* radio : radios) {
                EXPECT_NE(dynamic_cast<LRadioButton*>(radio), nullptr) << "pane " << radio->GetPaneID();
            }
            for (SInt32 i = 1; i <= panels.GetPanelCount(); ++i) {
                // Finds the panel that holds the square nib button by searching for it, so the
                // test does not depend on that panel's tab number.
                if (panels.GetPanel(i)->FindPaneByID(FourCC("SquP")) != nullptr) ChooseTab(d, i);
            }
            auto& square = dynamic_cast<LControl&>(Pane(d, FourCC("SquP")));
            square.SetValue(1);
            // A check box would go from 1 to 0 on this click; a radio button that is already on
            // must stay on, and its neighbour must stay off.
            square.SimulateHotSpotClick(1, 0);
            EXPECT_EQ(square.GetValue(), 1);
            EXPECT_EQ(ValueOf(d, FourCC("RndP")), 0);
            User::Click(d, FourCC("Cncl"));
        }});
}

TEST_F(PrefsDialog, OpensOnTheAskedPanelOrTheOneLastShown) {
    CCorvaneSettings settings;
    // Opens the dialog, notes the panel in front, optionally changes tab and cancels. A first
    // panel of 0 asks for the one last shown; a second argument of 0 leaves the tab alone.
    const auto shownWhenOpened = [&](SInt32 firstPanel, SInt32 chooseBeforeClosing) {
        PaneIDT shown = 0;
        Run(settings, firstPanel, {[&](LWindow& d) {
                shown = ShownPanelID(d);
                if (chooseBeforeClosing != 0) ChooseTab(d, chooseBeforeClosing);
                User::Click(d, FourCC("Cncl"));
            }});
        return shown;
    };
    EXPECT_EQ(shownWhenOpened(0, 0), FourCC("PfGn")) << "the first panel at the first use";
    // Each call starts from what the one before left. This one opens on the pens panel and moves
    // to tab 1, so the next opens on the general panel; that moves to tab 2, so the one after
    // opens on the pens panel. Reordering the calls changes the expected answers.
    EXPECT_EQ(shownWhenOpened(CCorvanePrefsDialog::firstPanel_Pens, 1), FourCC("PfPN"));
    EXPECT_EQ(shownWhenOpened(0, 2), FourCC("PfGn")) << "the panel showing when it closed";
    EXPECT_EQ(shownWhenOpened(0, 0), FourCC("PfPN"));
    EXPECT_EQ(shownWhenOpened(CCorvanePrefsDialog::firstPanel_Replay, 0), FourCC("PfRP")) << "whatever was last";
    // Cancel records the panel as well, here the replay panel as number 3.
    EXPECT_EQ(CCorvanePrefsDialog::cLastPanel, 3);
}

TEST_F(PrefsDialog, ReopensWhereItWasLeftAndKeepsItsSizeWhenThePanelsFit) {
    FakeDisplayList displays;
    // Rect runs top, left, bottom, right, so the screen is 1440 wide and 900 high. A window of 620
    // by 460 moved to 300, 200 ends at 920 and 660, well inside it.
    displays.AddDisplay(Rect{0, 0, 900, 1440}, true);
    CCorvaneSettings settings;
    Rect first{};
    Rect second{};
    Run(settings, 0, {[&](LWindow& d) {
            d.GetGlobalBounds(first);
            d.MoveWindowTo(300, 200);
            Rect moved;
            d.GetGlobalBounds(moved);
            // Confirms that the move took effect; otherwise the second opening would be compared
            // with a place the window never had.
            ASSERT_EQ(moved.left, 300);
            ASSERT_EQ(moved.top, 200);
            User::Click(d, FourCC("Cncl"));
        }});
    Run(settings, 0, {[&](LWindow& d) {
            d.GetGlobalBounds(second);
            User::Click(d, FourCC("Cncl"));
        }});
    // The layout's content is 620 by 460 and every panel fits its 580 by 360; the tabs' titles may widen it.
    EXPECT_GE(first.right - first.left, 620);
    EXPECT_EQ(first.bottom - first.top, 460);
    EXPECT_EQ(second.left, 300);
    EXPECT_EQ(second.top, 200);
    // Compared with the first opening and not with 620, because the width can depend on the font.
    EXPECT_EQ(second.right - second.left, first.right - first.left);
    EXPECT_EQ(second.bottom - second.top, 460);
}

// The width one title needs as a tab of its own.
SInt16 NeededFor(const std::string& inTitle) {
    // The control holds a single tab, so its needed width is that title's share at the application
    // font in force during the call.
    LTabsControl single(SPaneInfo{}, 0);
    single.AddTab(LStr255(inTitle.c_str()));
    return single.GetNeededWidth();
}

TEST_F(PrefsDialog, EveryTabTitleFitsItsTabAtTheDesktopsFontAndAtALargerOne) {
    // The font belongs to the whole process; it is kept here and put back at the end so that later
    // tests are laid out as before.
    const QFont desktop = QApplication::font();
    for (const double scale : {1.0, 1.25}) {
        SCOPED_TRACE(scale);
        QFont font = desktop;
        font.setPointSizeF(desktop.pointSizeF() * scale);
        // Must come before Run, which builds the dialog, so that the layout and NeededFor both
        // measure with the same font.
        QApplication::setFont(font);
        CCorvaneSettings settings;
        Run(settings, 0, {[](LWindow& d) {
                auto& tabs = dynamic_cast<LTabsControl&>(Pane(d, FourCC("TabP")));
                const std::vector<SInt16> edges = tabs.GetTabEdges();
                // Tab i lies between edges i and i + 1, so nine tabs need ten edges. The loop
                // below reads edge i + 1 and relies on this.
                ASSERT_EQ(edges.size(), size_t(tabs.CountTabs() + 1));
                // Listed in tab order, since each title is matched to its edges by index.
                const std::vector<std::string> titles = {"General",  "Pens",       "Replay",    "Sounds", "Backdrop",
                                                         "Printing", "Publishing", "Projector", "Export"};
                for (size_t i = 0; i < titles.size(); ++i) {
                    EXPECT_GE(edges[i + 1] - edges[i], NeededFor(titles[i])) << titles[i] << " is clipped";
                }
                // The row stays inside the tabs' frame, and the buttons keep to its right edge inside the window.
                Rect row, ok, window;
                // Local coordinates first, as the tab edges are compared in them; the same
                // variable is filled again below in port coordinates to be compared with the OK
                // button.
                tabs.CalcLocalFrameRect(row);
                EXPECT_LE(edges.back(), row.right);
                Pane(d, FourCC("OK  ")).CalcPortFrameRect(ok);
                tabs.CalcPortFrameRect(row);
                EXPECT_EQ(ok.right, row.right) << "OK stands under the last tab's right edge";
                d.GetGlobalBounds(window);
                // The button's right edge is measured from the window's left side, so a window 620
                // wide must have it at 600.
                EXPECT_EQ(window.right - window.left - ok.right, 20);
                User::Click(d, FourCC("Cncl"));
            }});
    }
    QApplication::setFont(desktop);
}

TEST_F(PrefsDialog, OkThroughTheApplicationChangesAnnouncesRearmsAutosaveAndUndoes) {
    CCorvaneDocApp& app = *mApp;
    app.StartUp();
    Idle();  // the first document opens in idle time
    ASSERT_EQ(DocumentCount(), 1u);
    auto* doc = dynamic_cast<CCorvaneDoc*>(LDocument::sDocumentList.front());
    ASSERT_NE(doc, nullptr);
    CCorvaneSettings& live = app.GetSettings();
    // Autosave starts off so that the single click in the dialog turns it on. ChangedPreferences
    // passes this direct edit on to the timers, which then report 0, meaning nothing is due.
    live.mGeneral.mAutoSave = false;
    app.ChangedPreferences();
    ASSERT_EQ(doc->GetTimers().GetAutoSaveDue(), 0u);
    Announcements announced;
    // Added after the setup's own ChangedPreferences, so the count of 1 below belongs to the
    // command alone.
    app.GetCorvanePrefs()->AddListener(&announced);

    User user({[](LWindow& d) {
        User::Click(d, FourCC("AutS"));
        Type(d, FourCC("Minu"), "2");
        User::Click(d, FourCC("OK  "));
    }});
    EXPECT_TRUE(app.ProcessCommand(cmd_Preferences));
    // Shows that the dialog really opened and ran the step, not merely that the command was
    // accepted.
    EXPECT_EQ(user.StepsTaken(), 1u);
    EXPECT_TRUE(live.mGeneral.mAutoSave);
    EXPECT_EQ(live.mGeneral.mAutoSaveMinutes, 2);
    EXPECT_EQ(announced.mCount, 1);
    EXPECT_NE(doc->GetTimers().GetAutoSaveDue(), 0u) << "the document's autosave follows the change";

    // Undo must put back the live settings and also announce it, which raises the count to 2 and
    // lets the timer drop back to 0.
    app.ProcessCommand(cmd_Undo);
    EXPECT_FALSE(live.mGeneral.mAutoSave);
    EXPECT_EQ(announced.mCount, 2);
    EXPECT_EQ(doc->GetTimers().GetAutoSaveDue(), 0u);
    app.GetCorvanePrefs()->RemoveListener(&announced);
}

// Whether the menu bar shows the command's item enabled; false when no item has it.
bool MenuItemEnabled(CommandT inCommand) {
    LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
    // A missing bar, a missing item and a disabled item all give false, so a caller should first
    // see true before it reads false as disabled.
    if (bar == nullptr) return false;
    for (const SMenu& menu : bar->GetMenus()) {
        for (const SMenuItem& item : menu.items) {
            // The first item carrying the command decides; later ones with the same command are
            // not looked at.
            if (item.command == inCommand) return item.enabled;
        }
    }
    return false;
}

TEST_F(PrefsDialog, TheMenusAreUpToDateAsSoonAsOkClosesTheDialog) {
    mApp->MakeMenuBar();
    mApp->StartUp();
    Idle();
    mApp->ProcessNextEvent();
    // Sets the starting point: the item is enabled after one pass of the event loop, so a false
    // seen later is a real change.
    ASSERT_TRUE(MenuItemEnabled(cmd_Preferences));
    bool disabledWhileOpen = false;
    User user({[&](LWindow& d) {
        LMenuBar::GetCurrentMenuBar()->UpdateMenus();  // the user looks at the menus while the dialog is open
        disabledWhileOpen = !MenuItemEnabled(cmd_Preferences);
        User::Click(d, FourCC("OK  "));
    }});
    ASSERT_TRUE(mApp->ProcessCommand(cmd_Preferences));
    // If the item had not been disabled while the dialog was open, finding it enabled afterwards
    // would say nothing about a refresh.
    ASSERT_TRUE(disabledWhileOpen);
    // A single pass without any user event has to bring the menus up to date.
    mApp->ProcessNextEvent();
    EXPECT_TRUE(MenuItemEnabled(cmd_Preferences)) << "no click in the window may be needed";
    EXPECT_TRUE(MenuItemEnabled(cmd_New));
}

TEST_F(PrefsDialog, ThePanelsOfTheProgramsDialogReachItsExportAndTheBoardSounds) {
    CCorvaneDocApp& app = *mApp;
    SInt32 panelsSeen = 0;
    User user({[&](LWindow& d) {
        auto& panels = dynamic_cast<CPrefsPanelSwitch&>(Pane(d, FourCC("SwCH")));
        for (SInt32 i = 1; i <= panels.GetPanelCount(); ++i) {
            const CCorvanePrefView::SPanelServices& services = panels.GetPanel(i)->GetPanelServices();
            // Compares addresses: each panel must reach the application's own export object and
            // not a copy.
            EXPECT_EQ(services.mExportGraphics, &app.GetExportGraphics()) << i;
            // Checks only that a function is set; nothing is played.
            EXPECT_TRUE(services.mPlayBoardSound) << "the sounds panel's test button, panel " << i;
            ++panelsSeen;
        }
        User::Click(d, FourCC("Cncl"));
    }});
    app.ProcessCommand(cmd_Preferences);
    // Guards against a dialog without panels, where the loop would check nothing and still pass.
    EXPECT_GT(panelsSeen, 0);
    EXPECT_EQ(user.StepsTaken(), 1U);
}

TEST_F(PrefsDialog, CancelThroughTheApplicationPostsNothing) {
    CCorvaneDocApp& app = *mApp;
    // Taken by value before the dialog opens, because the settings object itself is the one a
    // wrong Cancel would change.
    const SInt32 minutes = app.GetSettings().mGeneral.mAutoSaveMinutes;
    Announcements announced;
    app.GetCorvanePrefs()->AddListener(&announced);
    User user({[](LWindow& d) {
        Type(d, FourCC("Minu"), "33");
        User::Click(d, FourCC("Cncl"));
    }});
    app.ProcessCommand(cmd_Preferences);
    EXPECT_EQ(app.GetSettings().mGeneral.mAutoSaveMinutes, minutes);
    // Cancel must be silent as well as harmless: a broadcast with unchanged values would fail here
    // too.
    EXPECT_EQ(announced.mCount, 0);
    app.GetCorvanePrefs()->RemoveListener(&announced);
}

}  // namespace
