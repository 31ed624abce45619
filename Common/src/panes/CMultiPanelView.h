// A multi-panel view that fits each panel to its own current size before
// showing it (a panel made or last shown at another size follows its frame
// bindings), and hands the keyboard focus on into the panel shown after a
// switch when a tab group is linked.
#pragma once

#include "LMultiPanelView.h"

class LTabGroup;

class CMultiPanelView : public LMultiPanelView {
public:
    static constexpr ClassIDT class_ID = FourCC("MpnL");
    using LMultiPanelView::LMultiPanelView;

    void ShowPanel(UInt16 inIndex) override;
    void SwitchToPanel(UInt16 inIndex, bool inDeleteOld) override;
    void SetTabGroup(LTabGroup* inTabGroup) { mTabGroup = inTabGroup; }
    LTabGroup* GetTabGroup() const { return mTabGroup; }

private:
    LTabGroup* mTabGroup = nullptr;
};
