/*
 * Resizes a panel before the base class shows it, and moves the focus only after the base class
 * has switched panels.
 */
#include "CMultiPanelView.h"

#include "LTabGroup.h"

void CMultiPanelView::ShowPanel(UInt16 inIndex) {
    if (LView* panel = GetPanel(inIndex)) {
        SDimension16 mine, its;
        GetFrameSize(mine);
        panel->GetFrameSize(its);
        // The deltas are zero when the panel already fits.
        panel->AdaptToSuperFrameSize(mine.width - its.width, mine.height - its.height, false);
    }
    LMultiPanelView::ShowPanel(inIndex);
}

void CMultiPanelView::SwitchToPanel(UInt16 inIndex, bool inDeleteOld) {
    LMultiPanelView::SwitchToPanel(inIndex, inDeleteOld);
    if (mTabGroup != nullptr) mTabGroup->RotateTarget(false);
}
