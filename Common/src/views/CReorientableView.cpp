/*
 * Remembers whether the frame is wider than high, and after each adaptation to its surroundings
 * compares that with the new frame. A change swaps width with height and across with down for the
 * sub-panes, then flips the remembered value. A square counts as not horizontal.
 */
#include "CReorientableView.h"

CReorientableView::CReorientableView(LStream* inStream)
    : CBaseView(inStream), mHorizontal(mFrameSize.width > mFrameSize.height) {}

CReorientableView::CReorientableView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo)
    : CBaseView(inPaneInfo, inViewInfo), mHorizontal(mFrameSize.width > mFrameSize.height) {}

void CReorientableView::AdaptToNewSurroundings() {
    CBaseView::AdaptToNewSurroundings();
    CheckAdapt();
}

void CReorientableView::AdaptToSuperFrameSize(SInt32 inSurrWidthDelta, SInt32 inSurrHeightDelta, Boolean inRefresh) {
    CBaseView::AdaptToSuperFrameSize(inSurrWidthDelta, inSurrHeightDelta, inRefresh);
    CheckAdapt();
}

void CReorientableView::CheckAdapt() {
    if ((SInt16(mFrameSize.width) > SInt16(mFrameSize.height)) != mHorizontal) {
        ReorientPanes(this);
    }
}

void CReorientableView::ReorientPanes(LView* inView) {
    TransposeSubPanes(inView);
    mHorizontal = !mHorizontal;
}

void CReorientableView::TransposeSubPanes(LView* inView) {
    // A copy, so the loop doesn't depend on the view's own list while panes are resized and moved.
    const std::vector<LPane*> subs = inView->GetSubPanes();
    for (LPane* sub : subs) {
        auto* subView = dynamic_cast<LView*>(sub);
        if (subView != nullptr && dynamic_cast<CReorientableView*>(sub) == nullptr) {
            TransposeSubPanes(subView);  // nested plain views inside out; reorientable ones look after themselves
        }
        SDimension16 size;
        sub->GetFrameSize(size);
        sub->ResizeFrameTo(size.height, size.width, true);
        SPoint32 location;
        sub->GetFrameLocation(location);
        Point local{PinToSInt16(location.v), PinToSInt16(location.h)};
        inView->PortToLocalPoint(local);
        // Moving by the difference swaps the coordinates: from 10 across and 40 down the move is
        // 30 and -30, which ends at 40 across and 10 down.
        sub->MoveBy(local.v - local.h, local.h - local.v, true);
    }
}
