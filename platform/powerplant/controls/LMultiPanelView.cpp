/*
 * Keeps a list of sub-views of which one is shown, numbered from 1, with 0 as the current number
 * until the first is shown. Switches come through SwitchToPanel, called directly or from a value
 * message of the linked control, whose value is the panel number. ShowPanel records the number.
 */
#include "LMultiPanelView.h"

#include "LControl.h"

std::vector<LView*> LMultiPanelView::CollectPanels() const {
    std::vector<LView*> panels;
    for (LPane* sub : GetSubPanes()) {
        if (auto* panel = dynamic_cast<LView*>(sub)) panels.push_back(panel);
    }
    return panels;
}

void LMultiPanelView::FinishCreateSelf() {
    mPanels = CollectPanels();
    for (LView* panel : mPanels) panel->Hide();
    if (!mPanels.empty()) ShowPanel(1);
}

LView* LMultiPanelView::GetPanel(UInt16 inIndex) const {
    if (inIndex < 1 || inIndex > GetPanelCount()) return nullptr;
    return mPanels[inIndex - 1];
}

void LMultiPanelView::AddPanel(LView* inPanel) {
    mPanels.push_back(inPanel);
    if (mPanels.size() == 1)
        ShowPanel(1);
    else
        inPanel->Hide();
}

void LMultiPanelView::ShowPanel(UInt16 inIndex) {
    LView* panel = GetPanel(inIndex);
    if (panel == nullptr) return;
    mCurrent = inIndex;
    panel->Show();
    Refresh();
}

void LMultiPanelView::SwitchToPanel(UInt16 inIndex, bool) {
    if (GetPanel(inIndex) == nullptr || inIndex == mCurrent) return;
    // ShowPanel hides nothing itself, so the old panel is hidden first, while mCurrent still names
    // it.
    if (LView* old = GetCurrentPanel()) old->Hide();
    ShowPanel(inIndex);
}

void LMultiPanelView::SetSwitchControl(LControl* inControl) {
    // The old control must stop reporting here before its pointer is replaced.
    if (mSwitch != nullptr) mSwitch->RemoveListener(this);
    mSwitch = inControl;
    if (mSwitch != nullptr) mSwitch->AddListener(this);
}

void LMultiPanelView::ListenToMessage(MessageT inMessage, void* ioParam) {
    if (mSwitch == nullptr || ioParam == nullptr || inMessage != mSwitch->GetValueMessage()) return;
    SwitchToPanel(UInt16(*static_cast<SInt32*>(ioParam)), false);
}
