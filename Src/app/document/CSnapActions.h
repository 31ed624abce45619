// The undoable edits of a document's snapshot list: removal and clipboard copy
// of one snapshot or of the selection, duplicates and paste. Each action acts
// only while the list is as its own last step left it (the list's change
// count), so it never reorders pages that someone else moved since, and it
// owns exactly the pages that are out of the document while it holds them.
#pragma once

#include <memory>
#include <vector>

#include "CCorvaneAction.h"
#include "CPenList.h"
#include "CPenListListener.h"
#include "SnapServices.h"

class CCorvaneDoc;
class CSnapGroup;

// Takes the pages out of the list (remove) and puts them on the clipboard (copy to clipboard); a copy
// alone is not postable, so it leaves the held action alone. Undo puts each page back at its old index.
class CRemoveSnapsAction : public CCorvaneAction {
public:
    ~CRemoveSnapsAction() override;

    bool IsPostable() const override { return mRemove; }
    bool CanRedo() const override;
    bool CanUndo() const override;

    // In document order, the foreign ones dropped.
    const std::vector<CPenList*>& GetPages() const { return mPages; }

protected:
    CRemoveSnapsAction(CCorvaneDoc& inDoc, std::vector<CPenList*> inPages, int inActionIndex, bool inCopyToClipboard,
                       bool inRemove);

    void RedoSelf() override;
    void UndoSelf() override;

private:
    bool ListUnchanged() const;

    std::vector<CPenList*> mPages;
    std::vector<int> mIndices;
    UInt32 mChangeCount;
    CCorvaneDoc& mDoc;
    bool mRemove;
};

// One snapshot, from its pane: cut, copy, clear.
class CCutSnapAction : public CRemoveSnapsAction {
public:
    CCutSnapAction(CCorvaneDoc& inDoc, CPenList* inPage, int inActionIndex = kSnapAction_Cut,
                   bool inCopyToClipboard = true, bool inRemove = true);
};

class CCopySnapAction : public CCutSnapAction {
public:
    CCopySnapAction(CCorvaneDoc& inDoc, CPenList* inPage)
        : CCutSnapAction(inDoc, inPage, kSnapAction_Copy, true, false) {}
};

class CClearSnapAction : public CCutSnapAction {
public:
    CClearSnapAction(CCorvaneDoc& inDoc, CPenList* inPage)
        : CCutSnapAction(inDoc, inPage, kSnapAction_Clear, false, true) {}
};

// The selected snapshots: cut, copy, clear.
class CCutSnapGroupAction : public CRemoveSnapsAction {
public:
    CCutSnapGroupAction(CCorvaneDoc& inDoc, const CSnapGroup& inSelection, int inActionIndex = kSnapGroupAction_Cut,
                        bool inCopyToClipboard = true, bool inRemove = true);
};

class CCopySnapGroupAction : public CCutSnapGroupAction {
public:
    CCopySnapGroupAction(CCorvaneDoc& inDoc, const CSnapGroup& inSelection)
        : CCutSnapGroupAction(inDoc, inSelection, kSnapGroupAction_Copy, true, false) {}
};

class CClearSnapGroupAction : public CCutSnapGroupAction {
public:
    CClearSnapGroupAction(CCorvaneDoc& inDoc, const CSnapGroup& inSelection)
        : CCutSnapGroupAction(inDoc, inSelection, kSnapGroupAction_Clear, false, true) {}
};

// Pages of the action's own put into the list before an index (negative or past the end appends),
// and taken out again by undo.
class CInsertSnapsAction : public CCorvaneAction {
public:
    ~CInsertSnapsAction() override;

    bool CanRedo() const override;
    bool CanUndo() const override;

    const std::vector<CPenList*>& GetPages() const { return mPages; }

protected:
    // Takes the pages.
    CInsertSnapsAction(CCorvaneDoc& inDoc, std::vector<std::unique_ptr<CPenList>> inPages, int inInsertAt,
                       int inActionIndex);

    void RedoSelf() override;
    void UndoSelf() override;

private:
    bool ListUnchanged() const;

    std::vector<CPenList*> mPages;
    CCorvaneDoc& mDoc;
    UInt32 mChangeCount;
    int mInsertAt;
};

// Copies of the selected snapshots in document order; a copy that fails takes the others with it.
class CDuplicateSnapGroupAction : public CInsertSnapsAction {
public:
    CDuplicateSnapGroupAction(CCorvaneDoc& inDoc, const CSnapGroup& inSelection, int inInsertAt);

private:
    static std::vector<std::unique_ptr<CPenList>> CopyOrdered(CCorvaneDoc& inDoc, const CSnapGroup& inSelection);
};

// The clipboard's pages.
class CPasteSnapGroupAction : public CInsertSnapsAction {
public:
    CPasteSnapGroupAction(CCorvaneDoc& inDoc, std::vector<std::unique_ptr<CPenList>> inPages, int inInsertAt)
        : CInsertSnapsAction(inDoc, std::move(inPages), inInsertAt, kSnapGroupAction_Paste) {}
};

// A copy of one snapshot appended to the list. Each redo appends a fresh copy of the copy kept at
// construction; undo takes it out again, and the action deletes it when the next redo or its end comes.
class CDuplicateSnapAction : public CCorvaneAction, public CPenListListener {
public:
    CDuplicateSnapAction(CCorvaneDoc& inDoc, const CPenList& inPage);
    ~CDuplicateSnapAction() override;

    bool CanRedo() const override { return !IsDone(); }
    bool CanUndo() const override;

protected:
    void RedoSelf() override;
    void UndoSelf() override;

private:
    CPenList mCopy;
    CCorvaneDoc& mDoc;
    std::unique_ptr<CPenList> mTakenOut;  // the copy undo took out of the list
};
