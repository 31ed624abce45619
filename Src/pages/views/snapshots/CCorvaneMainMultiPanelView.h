// The document window's main panel view: its tabs offer one tab more than
// there are panels, and choosing that last tab shows the board full screen
// instead of switching panels. Panels are its sub-views, numbered from 1;
// only the current one is shown, fitted to the view's size.
#pragma once

#include "CMultiPanelView.h"

class LTabsControl;

class CCorvaneMainMultiPanelView : public CMultiPanelView {
public:
    static constexpr ClassIDT class_ID = FourCC("iMuL");
    using CMultiPanelView::CMultiPanelView;

    // Takes the sub-views as panels, shows the first and follows the window's tabs control 'TabV'.
    void FinishCreateSelf() override;
    void SwitchToPanel(UInt16 inIndex, bool inDeleteOld) override;
    LTabsControl* GetTabsControl() const;
};
