// A view that scrolls one sub-view (its scrolling view) with a horizontal
// and a vertical scroll bar along its bottom and right edges.
#pragma once

#include "LControl.h"
#include "LListener.h"
#include "LView.h"

// A scroll bar pane drawn in Qt's style; its value is the position in scroll units.
class LScrollBar : public LControl {
public:
    LScrollBar(const SPaneInfo& inPaneInfo, bool inHorizontal, MessageT inValueMessage);
    void SetScrollViewSize(SInt32 inUnits) { mViewSize = inUnits; }
    SInt32 GetScrollViewSize() const { return mViewSize; }
    bool IsHorizontal() const { return mHorizontal; }
    void DrawSelf() override;

protected:
    void ClickSelf(const SMouseDownEvent& inMouseDown) override;

private:
    SInt32 ValueAt(Point inLocal) const;
    bool mHorizontal;
    SInt32 mViewSize = 1;
};

class LScrollerView : public LView, public LListener {
public:
    static constexpr SInt16 kBarThickness = 16;

    // The view data, then the bars' indents (horizontal left and right, vertical top and
    // bottom; -1: no such bar) and the scrolling view's pane id.
    explicit LScrollerView(LStream* inStream);
    LScrollerView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo, SInt16 inHorizLeftIndent,
                  SInt16 inHorizRightIndent, SInt16 inVertTopIndent, SInt16 inVertBottomIndent);

    void FinishCreateSelf() override;
    virtual void InstallView(LView* inScrollingView);
    LView* GetScrollingView() const { return mScrollingView; }
    LScrollBar* GetHorizontalBar() const { return mHorizontalBar; }
    LScrollBar* GetVerticalBar() const { return mVerticalBar; }
    SInt16 GetBarThickness() const { return kBarThickness; }
    virtual void AdjustScrollBars();
    void SubImageChanged(LView* inSubView) override;
    void ListenToMessage(MessageT inMessage, void* ioParam) override;
    void RemoveSubPane(LPane* inSub) override;

protected:
    void MakeScrollBars(SInt16 inHorizLeftIndent, SInt16 inHorizRightIndent, SInt16 inVertTopIndent,
                        SInt16 inVertBottomIndent);

    LView* mScrollingView = nullptr;
    PaneIDT mScrollingViewID = PaneIDT_Undefined;
    LScrollBar* mHorizontalBar = nullptr;
    LScrollBar* mVerticalBar = nullptr;
    bool mScrollingInProgress = false;  // the bars are moving the view: do not adjust them back
};
