/*
 * Closes the gaps between a view's sub-panes along one axis and records where each begins.
 * FinishCreateSelf does this in one pass, and CListHeaderView adds a switch that drops clicks. The
 * sub-panes must come in order of position, since each is stretched to the start of its successor.
 */
#include "CSubviewExtender.h"

#include "LMoreControls.h"

void Stretch(LPane* inPane, bool inHorizontal, SPoint32 inEnd) {
    SPoint32 location;
    inPane->GetFrameLocation(location);
    SDimension16 size;
    inPane->GetFrameSize(size);
    if (inHorizontal) {
        inPane->ResizeFrameTo(SInt16(inEnd.h - location.h), size.height, true);
    } else {
        inPane->ResizeFrameTo(size.width, SInt16(inEnd.v - location.v), true);
    }
}

void CSubviewExtender::FinishCreateSelf() {
    AdaptToNewSurroundings();
    std::vector<SInt32> positions;
    std::vector<SInt32> offsets;
    LPane* previous = nullptr;
    for (LPane* sub : GetSubPanes()) {
        SPoint32 location;
        sub->GetFrameLocation(location);
        positions.push_back(mHorizontal ? location.h - mFrameLocation.h : location.v - mFrameLocation.v);
        auto* bevel = dynamic_cast<LBevelButton*>(sub);
        offsets.push_back(bevel != nullptr ? bevel->GetTextOffset() : 0);
        // A pane's end is known only once the next one is reached, so stretching lags one step
        // behind. Panes at 0 and 80 in a view 200 wide become 80 and 120 wide, with positions 0,
        // 80, 200.
        if (previous != nullptr) Stretch(previous, mHorizontal, location);
        previous = sub;
    }
    const SPoint32 farCorner{mFrameLocation.h + mFrameSize.width, mFrameLocation.v + mFrameSize.height};
    if (previous != nullptr) Stretch(previous, mHorizontal, farCorner);
    positions.push_back(mHorizontal ? mFrameSize.width : mFrameSize.height);
    offsets.push_back(0);
    mPositions = std::move(positions);
    mTextOffsets = std::move(offsets);
}

void CListHeaderView::Click(SMouseDownEvent& inMouseDown) {
    if (mClickable) CSubviewExtender::Click(inMouseDown);
}
