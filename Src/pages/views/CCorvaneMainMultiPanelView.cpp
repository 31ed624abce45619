/*
 * Keeps one sub-view visible at a time and swaps it when the tabs control broadcasts a new value.
 * The message reaches SwitchToPanel, which hides the old panel and lets ShowPanel fit and reveal
 * the new one. While mCurrent is 0 no panel has been shown, and other values are one above the
 * vector index.
 */
#include "CCorvaneMainMultiPanelView.h"

#include "CCommanderView.h"
#include "LMoreControls.h"
#include "SnapMessages.h"

std::vector<LView*> CCorvaneMainMultiPanelView::CollectPanels() const {
    std::vector<LView*> panels;
    for (LPane* sub : GetSubPanes()) {
        if (auto* panel = dynamic_cast<LView*>(sub)) panels.push_back(panel);
    }
    return panels;
}

void CCorvaneMainMultiPanelView::FinishCreateSelf() {
    CBaseView::FinishCreateSelf();
    mPanels = CollectPanels();
    for (LView* panel : mPanels) panel->Hide();
    if (!mPanels.empty()) ShowPanel(1);
    // The tabs control need not lie inside this view, so the search starts at the topmost
    // superview.
    LPane* root = this;
    while (root->GetSuperView() != nullptr) root = root->GetSuperView();
    mTabsControl = dynamic_cast<LTabsControl*>(root->FindPaneByID(FourCC("TabV")));
    if (mTabsControl != nullptr) mTabsControl->AddListener(this);
}

void CCorvaneMainMultiPanelView::ShowPanel(UInt16 inIndex) {
    LView* panel = mPanels[inIndex - 1];
    SDimension16 mine, its;
    GetFrameSize(mine);
    panel->GetFrameSize(its);
    // The call takes size differences: a panel 300 wide in a view 500 wide gets 200.
    panel->AdaptToSuperFrameSize(mine.width - its.width, mine.height - its.height, false);
    mCurrent = inIndex;
    panel->Show();
}

void CCorvaneMainMultiPanelView::SwitchToPanel(UInt16 inIndex, bool) {
    if (inIndex == 0) return;
    if (inIndex <= GetPanelCount()) {
        if (inIndex == mCurrent) return;
        // A commander panel gives the target up to its supercommander before it is hidden.
        if (auto* current = dynamic_cast<CCommanderView*>(GetCurrentPanel())) {
            if (current->GetSuperCommander() != nullptr) LCommander::SwitchTarget(current->GetSuperCommander());
        }
        if (LView* old = GetCurrentPanel()) old->Hide();
        ShowPanel(inIndex);
        if (auto* shown = dynamic_cast<CCommanderView*>(GetCurrentPanel())) shown->RestoreTarget();
        return;
    }
    // The tab after the last panel: the board full screen, and the tab shown before stays chosen.
    if (LCommander* target = LCommander::GetTarget()) target->ProcessCommand(cmd_FullScreenOn, nullptr);
    if (mTabsControl != nullptr) {
        // Broadcasting is off here so that putting the tab back does not come round again through
        // ListenToMessage.
        mTabsControl->StopBroadcasting();
        mTabsControl->SetValue(mCurrent);
        mTabsControl->StartBroadcasting();
    }
}

void CCorvaneMainMultiPanelView::ListenToMessage(MessageT inMessage, void* ioParam) {
    if (mTabsControl == nullptr || ioParam == nullptr || inMessage != mTabsControl->GetValueMessage()) return;
    SwitchToPanel(UInt16(*static_cast<SInt32*>(ioParam)), false);
}
