/*
 * Lets the views work with a document through the ASnapDocument interface. FindForPane finds the
 * pane's document and returns either the document itself or a link kept for it, and the link
 * forwards list, zoom and navigation calls to the document it refers to. The Make methods build
 * actions on that document and hand them to the caller, or give nullptr when there is nothing to
 * act on, so callers must test the result.
 */
#include "CDocViewLink.h"

#include <map>
#include <memory>

#include "CCorvaneCommandDoc.h"
#include "CCorvaneWindow.h"
#include "CPageActions.h"
#include "CSnapActions.h"
#include "CSnapGroup.h"

namespace {

// The map owns the links, one for each document asked about, so callers of FindForPane must not
// delete what they get.
std::map<CCorvaneDoc*, std::unique_ptr<CDocViewLink>>& Links() {
    static std::map<CCorvaneDoc*, std::unique_ptr<CDocViewLink>> links;
    return links;
}

// The action, or nullptr when it would act on no page at all.
template <typename Action>
LAction* UnlessEmpty(std::unique_ptr<Action> inAction) {
    // Release passes ownership to the caller; an action without pages is still owned by inAction
    // and is deleted on return.
    return inAction->GetPages().empty() ? nullptr : inAction.release();
}

}  // namespace

ASnapDocument* CDocViewLink::FindForPane(LPane* inPane) {
    CCorvaneDoc* doc = CCorvaneDoc::FindOwnerDoc(inPane);
    if (doc == nullptr) return nullptr;
    // A document that speaks for itself needs no link.
    if (auto* own = dynamic_cast<ASnapDocument*>(doc)) return own;
    auto& slot = Links()[doc];
    if (!slot) slot = std::make_unique<CDocViewLink>(*doc);
    return slot.get();
}

// The document itself is handed out, here as in GetListener and GetCommander, so whatever a view
// connects is connected to the document and not to the link.
LBroadcaster* CDocViewLink::GetBroadcaster() { return &mDoc; }

LListener* CDocViewLink::GetListener() { return &mDoc; }

LBroadcaster* CDocViewLink::GetReplayBroadcaster() { return &mDoc.GetReplay(); }

OSType CDocViewLink::GetPenLineType() const { return mDoc.GetPenLineType(); }

// The vector is returned by value, so a caller can walk it while the list changes; the pages in it
// are not copied.
std::vector<CPenList*> CDocViewLink::GetSnaps() const { return mDoc.GetSnapList().GetSnaps(); }

int CDocViewLink::GetSnapIndex(const CPenList* inPage) const { return mDoc.GetSnapList().GetSnapIndex(inPage); }

void CDocViewLink::AddSnap(CPenList* inPage, int inIndex, MessageT inMessage) {
    mDoc.GetSnapList().AddSnap(inPage, inIndex, inMessage);
}

void CDocViewLink::AddSnaps(const std::vector<CPenList*>& inPages, int inIndex, bool inCopy) {
    mDoc.GetSnapList().AddSnaps(inPages, inIndex, inCopy);
}

void CDocViewLink::MoveSnaps(const std::vector<CPenList*>& inPages, int inIndex) {
    mDoc.GetSnapList().MoveSnaps(inPages, inIndex);
}

void CDocViewLink::DocSetModified(bool inModified) { mDoc.DocSetModified(inModified); }

bool CDocViewLink::CanAddNotes() { return mDoc.CanAddNotes(); }

LCommander* CDocViewLink::GetCommander() { return &mDoc; }

SInt32 CDocViewLink::GetZoomState() const { return mDoc.GetZoomState(); }

void CDocViewLink::SetZoomState(SInt32 inState) { mDoc.SetZoomState(inState); }

void CDocViewLink::GoNextSnap() {
    // Only a CCorvaneCommandDoc has this step; for another kind of document the call does nothing.
    if (auto* doc = dynamic_cast<CCorvaneCommandDoc*>(&mDoc)) doc->GoNextSnap();
}

void CDocViewLink::GoFirstSnap() {
    const auto& snaps = mDoc.GetSnapList().GetSnaps();
    // front() on an empty vector is undefined, so this test must stay ahead of it.
    if (snaps.empty()) return;
    if (auto* window = dynamic_cast<CCorvaneWindow*>(mDoc.GetDocWindow())) window->SelectSnap(snaps.front());
}

LAction* CDocViewLink::MakeSnapAction(int inActionIndex, CPenList* inPage) {
    // Must come before the switch, since the duplicate case dereferences the page.
    if (inPage == nullptr) return nullptr;
    switch (inActionIndex) {
        case kSnapAction_Cut:
            return UnlessEmpty(std::make_unique<CCutSnapAction>(mDoc, inPage));
        case kSnapAction_Copy:
            return UnlessEmpty(std::make_unique<CCopySnapAction>(mDoc, inPage));
        case kSnapAction_Clear:
            return UnlessEmpty(std::make_unique<CClearSnapAction>(mDoc, inPage));
        case kSnapAction_Duplicate:
            return new CDuplicateSnapAction(mDoc, *inPage);
        default:
            return nullptr;
    }
}

// Duplicating is not among these cases because it also needs an insert position;
// MakeDuplicateSnapGroupAction takes one.
LAction* CDocViewLink::MakeSnapGroupAction(int inActionIndex, CSnapGroup& inGroup) {
    switch (inActionIndex) {
        case kSnapGroupAction_Cut:
            return UnlessEmpty(std::make_unique<CCutSnapGroupAction>(mDoc, inGroup));
        case kSnapGroupAction_Copy:
            return UnlessEmpty(std::make_unique<CCopySnapGroupAction>(mDoc, inGroup));
        case kSnapGroupAction_Clear:
            return UnlessEmpty(std::make_unique<CClearSnapGroupAction>(mDoc, inGroup));
        default:
            return nullptr;
    }
}

LAction* CDocViewLink::MakeDuplicateSnapGroupAction(CSnapGroup& inGroup, int inInsertAt) {
    return UnlessEmpty(std::make_unique<CDuplicateSnapGroupAction>(mDoc, inGroup, inInsertAt));
}

// The pages come by value, so the caller has given them up whatever the outcome, even when the
// list is empty and the result is nullptr.
LAction* CDocViewLink::MakePasteSnapGroupAction(std::vector<std::unique_ptr<CPenList>> inPages, int inInsertAt) {
    return UnlessEmpty(std::make_unique<CPasteSnapGroupAction>(mDoc, std::move(inPages), inInsertAt));
}

LAction* CDocViewLink::MakeChangeBackdropAction(CPenList* inPage, const CPicRef& inBackdrop) {
    return inPage != nullptr ? new CChangeBackdropAction(mDoc, inPage, inBackdrop) : nullptr;
}

LAction* CDocViewLink::MakeAddNotesAction(CPenList* inPage) {
    // The page is tested first, so without one the document is not asked about notes.
    return inPage != nullptr && mDoc.CanAddNotes() ? new CAddNotesAction(mDoc, inPage) : nullptr;
}

// The caller supplies the old width as well as the new one. They are not compared here, so equal
// widths still make an action; the colour action below works the same way.
LAction* CDocViewLink::MakeSetPenWidthAction(CPenList* inPage, double inOldInches, double inNewInches) {
    return inPage != nullptr ? new CSetPenWidthAction(mDoc, inPage, inOldInches, inNewInches) : nullptr;
}

LAction* CDocViewLink::MakeSetCustomPenColorAction(CPenList* inPage, RGBColor inOldColor, RGBColor inNewColor) {
    return inPage != nullptr ? new CSetCustomPenColorAction(mDoc, inPage, inOldColor, inNewColor) : nullptr;
}
