/*
 * Lets a scroller hide each bar on its own and works out the bar settings itself when
 * mCenteredScrollBars is set. AdjustScrollBars reads unit, position and image size from the
 * scrolling view and hands one axis at a time to AdjustBar, which turns pixels into scroll units.
 * Draw can cut the bottom-right corner out of the region before the inherited drawing runs.
 */
#include "CScrollerView.h"

#include <cstdlib>

#include "QDGuards.h"

CScrollerView::CScrollerView(LStream* inStream) : LScrollerView(inStream) {}

CScrollerView::CScrollerView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo, SInt16 inHorizLeftIndent,
                             SInt16 inHorizRightIndent, SInt16 inVertTopIndent, SInt16 inVertBottomIndent)
    : LScrollerView(inPaneInfo, inViewInfo, inHorizLeftIndent, inHorizRightIndent, inVertTopIndent,
                    inVertBottomIndent) {}

void CScrollerView::ShowHorizontal(bool inShow) {
    if (mHorizontalBar == nullptr || mHorizontalShown == inShow) {
        return;
    }
    mHorizontalShown = inShow;
    ResizeFrameBy(SInt16(inShow ? -GetBarThickness() : GetBarThickness()), 0, true);
    inShow ? mHorizontalBar->Show() : mHorizontalBar->Hide();
}

void CScrollerView::ShowVertical(bool inShow) {
    if (mVerticalBar == nullptr || mVerticalShown == inShow) {
        return;
    }
    mVerticalShown = inShow;
    ResizeFrameBy(0, SInt16(inShow ? -GetBarThickness() : GetBarThickness()), true);
    inShow ? mVerticalBar->Show() : mVerticalBar->Hide();
}

namespace {

// One bar of the centred computation (position, image length, frame length, unit, half of the extra room).
void AdjustBar(LScrollBar* inBar, SInt32 inPos, SInt32 inImage, SInt32 inFrame, SInt32 inUnit, SInt32 inHalfExtra) {
    if (inBar == nullptr) {
        return;
    }
    auto ceilDiv = [](SInt32 a, SInt32 b) { return (a + b - 1) / b; };
    SInt32 range = std::abs(inPos);
    // Pixels of the image beyond the frame's far edge. An image of 1000 in a frame of 300 at
    // position 100 leaves 600, so range is 700; with a unit of 16 the maximum becomes 44 and the
    // value 7, both rounded up.
    const SInt32 below = inImage - inPos - inFrame;
    if (below > 0) {
        range = inPos >= 0 ? inPos + below : std::max(std::abs(inPos), below);
    }
    SInt32 maximum = range > 0 ? ceilDiv(range, inUnit) : 0;
    SInt32 value = inPos > 0 ? ceilDiv(inPos, inUnit) : 0;
    // With spare room around the image, value and maximum are set equal: 50 spare pixels on each
    // side, position 0 and a unit of 10 make both 5.
    if (inHalfExtra != 0) {
        value = maximum = (inHalfExtra + inPos) / inUnit;
    }
    // Keeps the bar's listeners from taking these settings for a scroll by the user.
    inBar->StopBroadcasting();
    inBar->SetMinValue(0);
    inBar->SetMaxValue(maximum);
    inBar->SetValue(value);
    inBar->SetScrollViewSize(ceilDiv(inFrame, inUnit));
    inBar->StartBroadcasting();
}

}  // namespace

void CScrollerView::AdjustScrollBars() {
    if (!mCenteredScrollBars) {
        LScrollerView::AdjustScrollBars();
        return;
    }
    if (mScrollingView == nullptr) {
        for (LScrollBar* bar : {mHorizontalBar, mVerticalBar}) {
            if (bar != nullptr) {
                bar->SetMinValue(0);
                bar->SetMaxValue(0);
            }
        }
        return;
    }
    if (mScrollingInProgress) {
        return;
    }
    SPoint32 unit, position;
    mScrollingView->GetScrollUnit(unit);
    mScrollingView->GetScrollPosition(position);
    SDimension32 image;
    mScrollingView->GetImageSize(image);
    const SInt32 w = mFrameSize.width, h = mFrameSize.height;
    // The halving rounds down, so a single spare pixel gives 0 and AdjustBar sees no spare room.
    const SInt32 halfH = w >= image.width ? (w - image.width) / 2 : 0;
    const SInt32 halfV = h >= image.height ? (h - image.height) / 2 : 0;
    // A unit of 0 would divide by zero in AdjustBar, hence the least unit of 1.
    AdjustBar(mVerticalBar, position.v, image.height, h, std::max<SInt32>(1, unit.v), halfV);
    AdjustBar(mHorizontalBar, position.h, image.width, w, std::max<SInt32>(1, unit.h), halfH);
}

void CScrollerView::Draw(RgnHandle inSuperDrawRgn) {
    if (mDrawCorner || !IsVisible()) {
        LScrollerView::Draw(inSuperDrawRgn);
        return;
    }
    // The 16 x 16 square at the bottom-right corner stays undrawn (a grow box lies there).
    Rect frame;
    CalcPortFrameRect(frame);
    // Works on a copy, so the caller's region keeps its corner.
    StNewRgn area;
    if (inSuperDrawRgn != nullptr) {
        ::CopyRgn(inSuperDrawRgn, area);
    } else {
        ::RectRgn(area, &frame);
    }
    StNewRgn corner;
    ::SetRectRgn(corner, SInt16(frame.right - 16), SInt16(frame.bottom - 16), frame.right, frame.bottom);
    ::DiffRgn(area, corner, area);
    LScrollerView::Draw(area);
}

void CScrollerView::DrawSelf() { LScrollerView::DrawSelf(); }
