/*
 * Carries out the page actions: redo and undo both arrive at Apply, told apart by its flag.
 * CanRedo and CanUndo must be asked first, because Apply uses the followed page without checking
 * that it still exists.
 */
#include "CPageActions.h"

#include "ALiveBoard.h"
#include "CCorvaneDoc.h"
#include "CPenList.h"
#include "LCommander.h"
#include "LException.h"

CPageAction::CPageAction(CCorvaneDoc& inDoc, CPenList* inPage, int inActionIndex)
    : CCorvaneAction(inActionIndex, false), CPenListListener(inPage), mDoc(inDoc) {
    mDoc.DocSetModified(true);
}

void CPageAction::ListenToMessage(MessageT inMessage, void* ioParam) {
    // The base class has to handle the death first: the test below relies on GetPenList already
    // returning nullptr.
    CPenListListener::ListenToMessage(inMessage, ioParam);
    if (inMessage == msg_BroadcasterDied && GetPenList() == nullptr) LCommander::SetUpdateCommandStatus(true);
}

CChangeBackdropAction::CChangeBackdropAction(CCorvaneDoc& inDoc, CPenList* inPage, const CPicRef& inNewBackdrop)
    : CPageAction(inDoc, inPage, inNewBackdrop->HoldsPicture() ? kPageAction_SetBackdrop : kPageAction_RemoveBackdrop),
      mOldBackdrop(inPage != nullptr ? inPage->GetBackdrop() : CPicRef()),
      mNewBackdrop(inNewBackdrop) {}

void CChangeBackdropAction::Apply(bool inNew) { GetPenList()->SetBackdrop(inNew ? mNewBackdrop : mOldBackdrop); }

namespace {

SInt32 LiveChangeCount(const CCorvaneDoc& inDoc) {
    ALiveBoard* board = inDoc.GetHost().GetLiveBoard();
    ThrowIfNil_(board);
    return board->GetLivePage().GetChangeCount();
}

}  // namespace

CAddNotesAction::CAddNotesAction(CCorvaneDoc& inDoc, CPenList* inPage)
    : CPageAction(inDoc, inPage, kPageAction_AddNotes), mLiveChangeCount(LiveChangeCount(inDoc)) {}

// If the live page's count was 5 at construction and one more change makes it 6, the notes can no
// longer be added.
bool CAddNotesAction::CanRedo() const { return CPageAction::CanRedo() && LiveChangeCount(mDoc) == mLiveChangeCount; }

void CAddNotesAction::Apply(bool inNew) {
    if (!inNew) return;
    mDoc.AddNotes(GetPenList());
    if (ADocumentProjector* projector = mDoc.HostProjector()) projector->ReturnFromAnnotation(true);
}
