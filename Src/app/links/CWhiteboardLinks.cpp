/*
 * Both adapters hold a reference to a CWhiteboard and pass calls straight to it, so it must
 * outlive them.
 */
#include "CWhiteboardLinks.h"

#include "CWhiteboard.h"

CPenList& CLiveBoardLink::GetLivePage() { return mBoard.GetLivePage(); }

SInt32 CLiveBoardLink::GetSnapChangeCount() const { return mBoard.GetSnapshotChangeCount(); }

void CLiveBoardLink::SetSnapChangeCount(SInt32 inCount) { mBoard.SetSnapshotChangeCount(inCount); }

void CLiveBoardLink::SetPenLineType(OSType inLineType) { mBoard.SetPenLineType(inLineType); }

// This is the address of a reference, so a caller has no null case here.
CPenList* CBoardManagerLink::GetLivePage() { return &mBoard.GetLivePage(); }

SButtonStrip CBoardManagerLink::GetButtonStrip() const {
    SButtonStrip strip;
    // The identifier is read only when boards exist; otherwise the default-built strip goes back.
    if (mBoard.HaveBoards()) {
        const CBoardIdentifier identifier = mBoard.GetBoardIdentifier();
        strip.mCount = identifier.GetButtonCount();
        strip.mOrientation = identifier.GetButtonOrientation();
    }
    return strip;
}

LBroadcaster* CBoardManagerLink::GetBroadcaster() { return &mBoard; }
