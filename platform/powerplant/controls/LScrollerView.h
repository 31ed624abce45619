// A view that scrolls one sub-view (its scrolling view) with a horizontal
// and a vertical scroll bar along its bottom and right edges.
#pragma once

#include <algorithm>

#include "LControl.h"
#include "LListener.h"
#include "LView.h"

class LScrollerView;

// A scroll bar pane drawn in Qt's style; its value is the position in scroll units. It scrolls as a
// desktop's bars do: an arrow steps a line and a click in the track a page, both repeating while
// held; the thumb follows the pointer from where it was taken; the wheel scrolls by lines.
class LScrollBar : public LControl {
public:
    enum class EPart { None, LineUp, LineDown, PageUp, PageDown, Thumb };
    // Qt's scroll bars: the first repeat after half a second, then twenty a second.
    static constexpr UInt32 kRepeatDelayTicks = 30;
    static constexpr UInt32 kRepeatTicks = 3;

    LScrollBar(const SPaneInfo& inPaneInfo, bool inHorizontal, MessageT inValueMessage);
    void SetScrollViewSize(SInt32 inUnits) { mViewSize = inUnits; }
    SInt32 GetScrollViewSize() const { return mViewSize; }
    bool IsHorizontal() const { return mHorizontal; }
    void DrawSelf() override;

    // The part of the bar at a local point, as Qt's style lays it out.
    EPart PartAt(Point inLocal) const;
    // In scroll units: a line (its scroller's), a page (what the view shows).
    SInt32 GetLineStep() const;
    SInt32 GetPageStep() const { return std::max<SInt32>(1, mViewSize); }
    // A wheel's turn along the bar (see SWheelEvent); parts of a step add up until they make one.
    // True when the bar can scroll at all, so the turn is taken.
    bool ScrollByWheel(SInt32 inAngle, SInt32 inPixels);

protected:
    void ClickSelf(const SMouseDownEvent& inMouseDown) override;

private:
    void StepWhileHeld(EPart inPart, Point inLocal);
    void DragThumb(Point inLocal);
    void StepBy(EPart inPart);
    void ShowNow();
    Point LocalOfGlobal(Point inGlobal) const;
    LScrollerView* GetScroller() const;
    bool mHorizontal;
    SInt32 mViewSize = 1;
    EPart mPressedPart = EPart::None;
    // What turns of the wheel left over, below a scroll unit: in 120ths of a unit and in pixels.
    SInt32 mWheelAngleRest = 0;
    SInt32 mWheelPixelRest = 0;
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
    // A line of the scrolling view in scroll units (at least 1), and a scroll unit in pixels.
    SInt32 GetLineUnits(bool inHorizontal) const;
    SInt32 GetUnitPixels(bool inHorizontal) const;
    // The vertical wheel scrolls the vertical bar, or the horizontal one where there is none.
    bool HandleWheel(const SWheelEvent& inWheel) override;
    // Page Up and Down, Home and End: a page, the top or the bottom; true when it is one of them.
    bool ScrollForKey(UInt8 inCharCode);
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
