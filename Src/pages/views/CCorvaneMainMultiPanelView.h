// The document window's main panel view: its tabs offer one tab more than
// there are panels, and choosing that last tab shows the board full screen
// instead of switching panels. Panels are its sub-views, numbered from 1;
// only the current one is shown, fitted to the view's size.
#pragma once

#include <vector>

#include "CBaseView.h"
#include "LListener.h"

class LTabsControl;

class CCorvaneMainMultiPanelView : public CBaseView, public LListener {
public:
    static constexpr ClassIDT class_ID = FourCC("iMuL");
    explicit CCorvaneMainMultiPanelView(LStream* inStream) : CBaseView(inStream) {}
    CCorvaneMainMultiPanelView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo)
        : CBaseView(inPaneInfo, inViewInfo) {}

    // Takes the sub-views as panels, shows the first and follows the window's tabs control 'TabV'.
    void FinishCreateSelf() override;
    // The flag (delete the panel left) is accepted for its callers; panels here are never rebuilt.
    virtual void SwitchToPanel(UInt16 inIndex, bool inDeleteOld);
    void ListenToMessage(MessageT inMessage, void* ioParam) override;

    UInt16 GetPanelCount() const { return UInt16(mPanels.size()); }
    UInt16 GetCurrentIndex() const { return mCurrent; }
    LView* GetCurrentPanel() const { return mCurrent == 0 ? nullptr : mPanels[mCurrent - 1]; }
    // The panels in their order, also before this view is finished (its window finishes first).
    std::vector<LView*> CollectPanels() const;
    LTabsControl* GetTabsControl() const { return mTabsControl; }

private:
    void ShowPanel(UInt16 inIndex);

    std::vector<LView*> mPanels;
    UInt16 mCurrent = 0;
    LTabsControl* mTabsControl = nullptr;
};
