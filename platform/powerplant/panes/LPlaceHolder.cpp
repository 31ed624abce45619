/*
 * Borrows a pane from its view, remembering the view and the position there so that RemoveOccupant
 * can undo the move.
 */
#include "LPlaceHolder.h"

void LPlaceHolder::InstallOccupant(LPane* inOccupant) {
    if (inOccupant == nullptr || inOccupant == mOccupant) return;
    // Must run before the new view and place are recorded, since it uses and clears the old ones.
    RemoveOccupant();
    mFormerView = inOccupant->GetSuperView();
    mFormerPlace = {};
    if (mFormerView != nullptr) {
        SPoint32 at{}, former{};
        inOccupant->GetFrameLocation(at);
        mFormerView->GetFrameLocation(former);
        // Stored relative to the former view: 110 in a view at 100 gives 10.
        mFormerPlace = {at.h - former.h, at.v - former.v};
    }
    inOccupant->PutInside(this);
    mOccupant = inOccupant;
    SDimension16 mine{}, its{};
    GetFrameSize(mine);
    inOccupant->GetFrameSize(its);
    inOccupant->PlaceInSuperFrameAt((mine.width - its.width) / 2, (mine.height - its.height) / 2, true);
    Refresh();
}

LPane* LPlaceHolder::RemoveOccupant() {
    LPane* occupant = mOccupant;
    if (occupant == nullptr) return nullptr;
    LView* former = mFormerView;
    // Cleared before the pane moves, so RemoveSubPane no longer sees it as the occupant.
    mOccupant = nullptr;
    mFormerView = nullptr;
    occupant->PutInside(former);
    if (former != nullptr) occupant->PlaceInSuperFrameAt(mFormerPlace.h, mFormerPlace.v, true);
    Refresh();
    return occupant;
}

void LPlaceHolder::RemoveSubPane(LPane* inSub) {
    // An occupant taken away, or deleted, by someone else is no longer held.
    if (inSub == mOccupant) {
        mOccupant = nullptr;
        mFormerView = nullptr;
    }
    LView::RemoveSubPane(inSub);
}
