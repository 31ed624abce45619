/*
 * Turns a choice of tab into a panel switch or, for a number past the panel count, into the
 * full-screen command. FinishCreateSelf finds the tabs control, which SwitchToPanel sets back when
 * the choice changed no panel.
 */
#include "CCorvaneMainMultiPanelView.h"

#include "CCommanderView.h"
#include "LMoreControls.h"
#include "SnapMessages.h"

void CCorvaneMainMultiPanelView::FinishCreateSelf() {
    CMultiPanelView::FinishCreateSelf();
    LPane* root = this;
    while (root->GetSuperView() != nullptr) root = root->GetSuperView();
    SetSwitchControl(dynamic_cast<LTabsControl*>(root->FindPaneByID(FourCC("TabV"))));
}

LTabsControl* CCorvaneMainMultiPanelView::GetTabsControl() const {
    return dynamic_cast<LTabsControl*>(GetSwitchControl());
}

// With 4 panels, 1 to 4 switch and 5 goes full screen; 0 and the current number do nothing.
void CCorvaneMainMultiPanelView::SwitchToPanel(UInt16 inIndex, bool inDeleteOld) {
    if (inIndex == 0) return;
    if (inIndex <= GetPanelCount()) {
        if (inIndex == mCurrent) return;
        // The target leaves the old panel before the switch; RestoreTarget below serves the new
        // one.
        if (auto* current = dynamic_cast<CCommanderView*>(GetCurrentPanel())) {
            if (current->GetSuperCommander() != nullptr) LCommander::SwitchTarget(current->GetSuperCommander());
        }
        CMultiPanelView::SwitchToPanel(inIndex, inDeleteOld);
        if (auto* shown = dynamic_cast<CCommanderView*>(GetCurrentPanel())) shown->RestoreTarget();
        return;
    }
    // The tab after the last panel: the board full screen, and the tab shown before stays chosen.
    if (LCommander* target = LCommander::GetTarget()) target->ProcessCommand(cmd_FullScreenOn, nullptr);
    if (LTabsControl* tabs = GetTabsControl()) {
        // With broadcasting on, setting the value back could come round as another panel switch.
        tabs->StopBroadcasting();
        tabs->SetValue(mCurrent);
        tabs->StartBroadcasting();
    }
}
