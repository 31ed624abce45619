/*
 * Shares out a view's length among its sub-panes in list order. AdaptToNewSurroundings lets the
 * base class adapt first, then has RedistributeSubs place and size the subs along one axis,
 * leaving their position and size on the other axis alone.
 */
#include "CSubViewDistributor.h"

CSubViewDistributor::CSubViewDistributor(LStream* inStream) : LView(inStream) {}

CSubViewDistributor::CSubViewDistributor(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo)
    : LView(inPaneInfo, inViewInfo) {}

void CSubViewDistributor::AdaptToNewSurroundings() {
    LView::AdaptToNewSurroundings();
    RedistributeSubs(this, mHorizontal, mBorder, mRelative);
}

void RedistributeSubs(LView* inView, bool inHorizontal, SInt32 inBorder, bool) {
    const std::vector<LPane*> subs = inView->GetSubPanes();
    const std::size_t n = subs.size();
    if (n == 0) {
        return;
    }
    SDimension16 frame;
    inView->GetFrameSize(frame);
    const SInt16 inner = SInt16((inHorizontal ? frame.width : frame.height) - 2 * inBorder);
    const float step = float(inner) / float(n);
    SPoint32 viewFrame;
    inView->GetFrameLocation(viewFrame);
    for (std::size_t i = 0; i < n; ++i) {
        LPane* sub = subs[i];
        // Rounds the boundaries, not the lengths, so errors do not add up and the last sub takes
        // the remainder. An inner length of 100 with 3 subs gives starts 0, 33, 66 and lengths 33,
        // 33, 34.
        const SInt32 start = SInt32(float(i) * step);
        const SInt32 length = i + 1 == n ? inner - start : SInt32(float(i + 1) * step) - start;
        SDimension16 size;
        sub->GetFrameSize(size);
        SPoint32 location;
        sub->GetFrameLocation(location);
        if (inHorizontal) {
            // Subtracting the view's own location turns the sub's location into one relative to
            // the frame.
            sub->PlaceInSuperFrameAt(start + inBorder, location.v - viewFrame.v, true);
            sub->ResizeFrameTo(SInt16(length), size.height, true);
        } else {
            sub->PlaceInSuperFrameAt(location.h - viewFrame.h, start + inBorder, true);
            sub->ResizeFrameTo(size.width, SInt16(length), true);
        }
    }
}
