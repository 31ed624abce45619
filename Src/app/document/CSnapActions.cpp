/*
 * Implements the edits in two mirrored bases, removal and insertion, whose subclasses supply the
 * pages, the action index and the flags or position. Construction gathers the pages and, for cut
 * and copy, fills the clipboard; the list itself changes only in RedoSelf and UndoSelf.
 * DeleteSnaps takes pages out without deleting them, so the bases' destructors decide from IsDone
 * whether the pages are theirs to delete. Duplicating one snapshot works differently: it follows
 * its page as a listener and checks that it is still listed instead of comparing change counts.
 */
#include "CSnapActions.h"

#include "CCorvaneDoc.h"
#include "CSnapGroup.h"
#include "PaneServices.h"

namespace {

// The clipboard keeps copies of its own.
void PutOnClipboard(const CCorvaneDoc& inDoc, const std::vector<CPenList*>& inPages) {
    ASnapClipboard* clipboard = inDoc.GetPaneServices().mClipboard;
    if (clipboard != nullptr && !inPages.empty()) clipboard->PutVectorData(inPages);
}

}  // namespace

CRemoveSnapsAction::CRemoveSnapsAction(CCorvaneDoc& inDoc, std::vector<CPenList*> inPages, int inActionIndex,
                                       bool inCopyToClipboard, bool inRemove)
    : CCorvaneAction(inActionIndex, false),
      mPages(std::move(inPages)),
      mChangeCount(inDoc.GetChangeCount()),
      mDoc(inDoc),
      mRemove(inRemove) {
    // With a list A B C D and the pages D, B this leaves B, D in mPages and 1, 3 in mIndices. It
    // comes before the clipboard copy, which therefore gets the pages in document order too.
    mDoc.GetSnapList().MakeOrderedGroup(mPages, mIndices);
    if (inCopyToClipboard) PutOnClipboard(inDoc, mPages);
}

CRemoveSnapsAction::~CRemoveSnapsAction() {
    // Done, the pages are out of the list and only this action holds them.
    if (mRemove && IsDone()) {
        for (CPenList* page : mPages) delete page;
    }
}

bool CRemoveSnapsAction::ListUnchanged() const { return mChangeCount == mDoc.GetChangeCount(); }

bool CRemoveSnapsAction::CanRedo() const { return mRemove && CCorvaneAction::CanRedo() && ListUnchanged(); }

bool CRemoveSnapsAction::CanUndo() const { return mRemove && CCorvaneAction::CanUndo() && ListUnchanged(); }

void CRemoveSnapsAction::RedoSelf() {
    mDoc.GetSnapList().DeleteSnaps(mPages);
    // Taken after the edit, which raises the list's count itself; with the earlier value
    // ListUnchanged would fail and undo would be refused.
    mChangeCount = mDoc.GetChangeCount();
}

void CRemoveSnapsAction::UndoSelf() {
    // The indices rise, so each page finds the earlier ones already back: A C takes B at 1, then D
    // at 3, and is A B C D again.
    mDoc.GetSnapList().AddOrderedSnaps(mPages, mIndices);
    mChangeCount = mDoc.GetChangeCount();
}

CCutSnapAction::CCutSnapAction(CCorvaneDoc& inDoc, CPenList* inPage, int inActionIndex, bool inCopyToClipboard,
                               bool inRemove)
    : CRemoveSnapsAction(inDoc, {inPage}, inActionIndex, inCopyToClipboard, inRemove) {}

CCutSnapGroupAction::CCutSnapGroupAction(CCorvaneDoc& inDoc, const CSnapGroup& inSelection, int inActionIndex,
                                         bool inCopyToClipboard, bool inRemove)
    : CRemoveSnapsAction(inDoc, inSelection.GetPages(), inActionIndex, inCopyToClipboard, inRemove) {}

CInsertSnapsAction::CInsertSnapsAction(CCorvaneDoc& inDoc, std::vector<std::unique_ptr<CPenList>> inPages,
                                       int inInsertAt, int inActionIndex)
    : CCorvaneAction(inActionIndex, false), mDoc(inDoc), mChangeCount(inDoc.GetChangeCount()), mInsertAt(inInsertAt) {
    // With the room reserved, push_back cannot throw after release, when no smart pointer holds
    // the page any more. Null entries are dropped.
    mPages.reserve(inPages.size());
    for (auto& page : inPages) {
        if (page) mPages.push_back(page.release());
    }
}

CInsertSnapsAction::~CInsertSnapsAction() {
    // Not done, the pages are out of the list and only this action holds them.
    if (!IsDone()) {
        for (CPenList* page : mPages) delete page;
    }
}

bool CInsertSnapsAction::ListUnchanged() const { return mChangeCount == mDoc.GetChangeCount(); }

bool CInsertSnapsAction::CanRedo() const { return CCorvaneAction::CanRedo() && ListUnchanged(); }

bool CInsertSnapsAction::CanUndo() const { return CCorvaneAction::CanUndo() && ListUnchanged(); }

void CInsertSnapsAction::RedoSelf() {
    // No copies here: undo looks for these same pointers in the list.
    mDoc.GetSnapList().AddSnaps(mPages, mInsertAt, false);
    mChangeCount = mDoc.GetChangeCount();
}

void CInsertSnapsAction::UndoSelf() {
    mDoc.GetSnapList().DeleteSnaps(mPages);
    mChangeCount = mDoc.GetChangeCount();
}

CDuplicateSnapGroupAction::CDuplicateSnapGroupAction(CCorvaneDoc& inDoc, const CSnapGroup& inSelection, int inInsertAt)
    : CInsertSnapsAction(inDoc, CopyOrdered(inDoc, inSelection), inInsertAt, kSnapGroupAction_Duplicate) {}

std::vector<std::unique_ptr<CPenList>> CDuplicateSnapGroupAction::CopyOrdered(CCorvaneDoc& inDoc,
                                                                              const CSnapGroup& inSelection) {
    std::vector<CPenList*> pages = inSelection.GetPages();
    std::vector<int> indices;
    inDoc.GetSnapList().MakeOrderedGroup(pages, indices);
    std::vector<std::unique_ptr<CPenList>> copies;
    copies.reserve(pages.size());
    for (CPenList* page : pages) copies.push_back(std::make_unique<CPenList>(*page));
    return copies;
}

// The copy is held by value, so redo does not depend on the original page still existing or being
// unchanged.
CDuplicateSnapAction::CDuplicateSnapAction(CCorvaneDoc& inDoc, const CPenList& inPage)
    : CCorvaneAction(kSnapAction_Duplicate, false), mCopy(inPage), mDoc(inDoc) {
    mDoc.DocSetModified(true);
}

CDuplicateSnapAction::~CDuplicateSnapAction() {
    // Stops following before the page is deleted, so its death is not reported to an action that
    // is being destroyed.
    SetPenList(nullptr);
    mTakenOut.reset();
}

bool CDuplicateSnapAction::CanUndo() const {
    // Only a copy still in the list is taken out: a page that left it some other way is not the action's.
    return IsDone() && GetPenList() != nullptr && mDoc.GetSnapList().GetSnapIndex(GetPenList()) >= 0;
}

void CDuplicateSnapAction::RedoSelf() {
    auto page = std::make_unique<CPenList>(mCopy);
    SetPenList(page.get());
    mTakenOut.reset();
    mDoc.GetSnapList().AddSnap(page.release(), -1, msg_SnapAdded);
}

void CDuplicateSnapAction::UndoSelf() {
    CPenList* page = GetPenList();
    // As a removal of the list, so the window stops showing the page first.
    mDoc.GetSnapList().DeleteSnaps({page});
    // DeleteSnaps only unlisted the page, so the action must now own it.
    mTakenOut.reset(page);
}
