/*
 * Runs the preferences dialog from loading the panels to copying their values back. HandleDialog
 * fills each panel from the settings, enlarges the window to fit panels and tab titles, picks the
 * first panel and then loops over the dialog's messages. OK ends the loop only when every panel's
 * Validate passes, and only then does GetPreferences write to the caller's settings. The last
 * panel shown and the window's place are static, so they carry over to the next time the dialog is
 * opened.
 */
#include "CCorvanePrefsDialog.h"

#include <algorithm>
#include <memory>

#include "CCorvanePrefView.h"
#include "CCorvanePrefViewPens.h"
#include "CCorvanePrefViewReplay.h"
#include "CCorvaneSettings.h"
#include "CDialogHandler.h"
#include "FrameworkMessages.h"
#include "LCommander.h"
#include "LControl.h"
#include "LException.h"
#include "LMoreControls.h"
#include "StockPaneIDs.h"

SInt32 CCorvanePrefsDialog::cLastPanel = 1;
CDialogLocation CCorvanePrefsDialog::mLocation;

namespace {
constexpr PaneIDT kTabs = FourCC("TabP");
constexpr PaneIDT kPanels = FourCC("SwCH");
constexpr PaneIDT kDefaults = FourCC("Dflt");
constexpr MessageT msg_Defaults = FourCC("Dflt");

// Finds a pane the dialog cannot work without, and throws when it is absent or of another type.
template <class T>
T& Require(LWindow& inDialog, PaneIDT inID) {
    auto* pane = dynamic_cast<T*>(inDialog.FindPaneByID(inID));
    ThrowIfNil_(pane);
    return *pane;
}

// Grows the window so that the largest panel fits, keeping it about centred
// across and growing it mostly downward.
void FitLargestPanel(LWindow& ioDialog, CPrefsPanelSwitch& inSwitch, SInt16 inLargestWidth, SInt16 inLargestHeight) {
    SDimension16 frame;
    inSwitch.GetFrameSize(frame);
    // Never below 0, so a window that is already large enough does not shrink.
    const SInt16 dw = SInt16(std::max(0, inLargestWidth - frame.width));
    const SInt16 dh = SInt16(std::max(0, inLargestHeight - frame.height));
    if (dw == 0 && dh == 0) return;
    ioDialog.ResizeWindowBy(dw, dh);
    Rect bounds;
    ioDialog.GetGlobalBounds(bounds);
    // With a frame of 400 by 300 and a largest panel of 460 by 360, the window grows by 60 each
    // way and moves 30 left and 20 up. The bounds are read after the resize and still hold the old
    // corner.
    ioDialog.MoveWindowTo(SInt16(bounds.left - dw / 2), SInt16(bounds.top - dh / 3));
}
// Widens the window until every tab's title fits (the desktop's font may be larger than the layout's),
// keeping it about centred across; the tabs, the panels and the buttons follow by their bindings.
void FitTabTitles(LWindow& ioDialog, const LTabsControl& inTabs) {
    SDimension16 frame;
    inTabs.GetFrameSize(frame);
    const SInt16 dw = SInt16(std::max(0, inTabs.GetNeededWidth() - frame.width));
    if (dw == 0) return;
    ioDialog.ResizeWindowBy(dw, 0);
    Rect bounds;
    ioDialog.GetGlobalBounds(bounds);
    ioDialog.MoveWindowTo(SInt16(bounds.left - dw / 2), bounds.top);
}
}  // namespace

bool CCorvanePrefsDialog::HandleDialog(LCommander* inSuper, CCorvaneSettings& ioSettings, SInt32 inFirstPanel,
                                       const CCorvanePrefView::SPanelServices& inServices) {
    CDialogHandler handler(kResourceID, inSuper);
    auto* dialog = dynamic_cast<CCorvanePrefsDialog*>(handler.GetDialog());
    ThrowIfNil_(dialog);
    auto& tabs = Require<LTabsControl>(*dialog, kTabs);
    auto& panels = Require<CPrefsPanelSwitch>(*dialog, kPanels);

    const SInt32 count = panels.GetPanelCount();
    SInt32 pensPanel = 1;
    SInt32 replayPanel = 1;
    SInt16 largestWidth = 0;
    SInt16 largestHeight = 0;
    for (SInt32 i = 1; i <= count; ++i) {
        CCorvanePrefView* panel = panels.GetPanel(i);
        // Panels are recognized by pane id, so their order in the layout is free. If one is not
        // found, its index stays 1.
        if (panel->GetPaneID() == CPrefView_Pens::class_ID) pensPanel = i;
        if (panel->GetPaneID() == CPrefView_Replay::class_ID) replayPanel = i;
        panel->SetPanelServices(inServices);
        panel->SetPreferences(ioSettings);
        // A panel without a Defaults button is passed over, as the cast gives null for a pane that
        // was not found.
        if (auto* defaults = dynamic_cast<LControl*>(panel->FindPaneByID(kDefaults))) defaults->AddListener(&handler);
        SDimension16 size;
        panel->GetFrameSize(size);
        largestWidth = std::max(largestWidth, size.width);
        largestHeight = std::max(largestHeight, size.height);
    }
    FitLargestPanel(*dialog, panels, largestWidth, largestHeight);
    // Measures the tabs after the window may have grown for the panels, so only the width still
    // lacking is added.
    FitTabTitles(*dialog, tabs);

    SInt32 first = cLastPanel;
    if (inFirstPanel == firstPanel_Pens) first = pensPanel;
    if (inFirstPanel == firstPanel_Replay) first = replayPanel;
    // Covers a remembered index that no longer fits the number of panels.
    if (first < 1 || first > count) first = 1;
    panels.SwitchToPanel(first);
    tabs.SetValue(first);
    // Linked last, when the tabs and the panels already agree on the index.
    panels.FollowTabs(&tabs);

    // Each panel's Defaults button loads that panel from these.
    auto defaults = std::make_unique<CCorvaneSettings>();
    defaults->Initialize();

    mLocation.RestoreLocation(dialog);

    bool confirmed = false;
    for (;;) {
        dialog->Show();
        const MessageT message = handler.DoDialog();
        if (message == msg_Cancel) break;
        if (message == msg_OK || message == kPaneID_OKButton) {
            SInt32 refused = 0;
            // Stops at the first panel that refuses, so the user gets one warning at a time and
            // the dialog stays open.
            for (SInt32 i = 1; i <= count && refused == 0; ++i) {
                long badPane = 0;
                if (panels.GetPanel(i)->Validate(&badPane)) continue;
                refused = i;
                // The panels follow the tabs, so this brings the refusing panel to the front
                // before its field is made the target.
                tabs.SetValue(i);
                // Looked for in the refusing panel: two panels may use the same pane ids.
                if (badPane != 0) {
                    LPane* bad = panels.GetPanel(i)->FindPaneByID(PaneIDT(badPane));
                    // A pane that cannot take the keyboard is left alone; its panel is in front
                    // all the same.
                    if (auto* commander = dynamic_cast<LCommander*>(bad)) {
                        LCommander::SwitchTarget(commander);
                    }
                }
            }
            if (refused == 0) {
                confirmed = true;
                break;
            }
        } else if (message == msg_Defaults) {
            // Fills only the controls of the panel in view. The caller's settings are not written
            // here, so Cancel still discards the defaults.
            if (CCorvanePrefView* shown = panels.GetPanel(panels.GetCurrentIndex())) shown->SetPreferences(*defaults);
        }
    }

    // Done after Cancel too, so the place and the panel are remembered either way.
    mLocation.SaveLocation(dialog);
    cLastPanel = panels.GetCurrentIndex();
    if (confirmed) {
        // Reads all panels, not just the one in view, since the user may have changed several
        // before pressing OK.
        for (SInt32 i = 1; i <= count; ++i) panels.GetPanel(i)->GetPreferences(ioSettings);
    }
    return confirmed;
}

CCorvanePrefView* CPrefsPanelSwitch::GetPanel(SInt32 inIndex) const {
    // Tested before the cast to UInt16, which would turn 65537 into 1 and return the wrong panel.
    if (inIndex < 1 || inIndex > GetPanelCount()) return nullptr;
    return dynamic_cast<CCorvanePrefView*>(CMultiPanelView::GetPanel(UInt16(inIndex)));
}

void CPrefsPanelSwitch::FollowTabs(LTabsControl* inTabs) { SetSwitchControl(inTabs); }
