// A view that shows one of its panels at a time: the panels are its
// sub-views, numbered from 1 in their order, and all but the current one
// are hidden. A control linked to it switches panels with its value.
#pragma once

#include <vector>

#include "LListener.h"
#include "LView.h"

class LControl;

class LMultiPanelView : public LView, public LListener {
public:
    explicit LMultiPanelView(LStream* inStream) : LView(inStream) {}
    LMultiPanelView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo) : LView(inPaneInfo, inViewInfo) {}

    // Takes the sub-views as panels and shows the first.
    void FinishCreateSelf() override;
    // Hides the current panel and shows panel inIndex. Panels come from the view resource once and
    // are never rebuilt, so the flag that asks to delete the panel left is accepted and ignored.
    virtual void SwitchToPanel(UInt16 inIndex, bool inDeleteOld);
    // Makes panel inIndex the current one and shows it.
    virtual void ShowPanel(UInt16 inIndex);
    // The control whose value messages switch panels; nullptr unlinks.
    void SetSwitchControl(LControl* inControl);
    LControl* GetSwitchControl() const { return mSwitch; }
    void ListenToMessage(MessageT inMessage, void* ioParam) override;

    UInt16 GetPanelCount() const { return UInt16(mPanels.size()); }
    UInt16 GetCurrentIndex() const { return mCurrent; }
    LView* GetPanel(UInt16 inIndex) const;  // nullptr outside 1 to the count
    // Appends a sub-view made later as the last panel, hidden unless it is the first.
    void AddPanel(LView* inPanel);
    LView* GetCurrentPanel() const { return GetPanel(mCurrent); }
    // The panels in their order, also before this view is finished (its window finishes first).
    std::vector<LView*> CollectPanels() const;

protected:
    std::vector<LView*> mPanels;
    UInt16 mCurrent = 0;
    LControl* mSwitch = nullptr;
};
