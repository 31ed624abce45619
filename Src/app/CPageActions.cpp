/*
 * Builds the page actions and passes redo and undo on to the page. The old backdrop is read while
 * the action is being made, so the action must exist before the new backdrop is set.
 */
#include "CPageActions.h"

#include "CCorvaneDoc.h"
#include "CPenList.h"
#include "LCommander.h"

CPageAction::CPageAction(CCorvaneDoc& inDoc, CPenList* inPage, int inActionIndex)
    : CCorvaneAction(inActionIndex, false), CPenListListener(inPage), mDoc(inDoc) {
    mDoc.DocSetModified(true);
}

void CPageAction::ListenToMessage(MessageT inMessage, void* ioParam) {
    // The base class handles the message first, since the test below asks whether it still has a
    // page afterwards.
    CPenListListener::ListenToMessage(inMessage, ioParam);
    if (inMessage == msg_BroadcasterDied && GetPenList() == nullptr) LCommander::SetUpdateCommandStatus(true);
}

CChangeBackdropAction::CChangeBackdropAction(CCorvaneDoc& inDoc, CPenList* inPage, const CPicRef& inNewBackdrop)
    : CPageAction(inDoc, inPage, inNewBackdrop->HoldsPicture() ? 13 : 14),
      mOldBackdrop(inPage != nullptr ? inPage->GetBackdrop() : CPicRef()),
      mNewBackdrop(inNewBackdrop) {}

void CChangeBackdropAction::Apply(bool inNew) { GetPenList()->SetBackdrop(inNew ? mNewBackdrop : mOldBackdrop); }
