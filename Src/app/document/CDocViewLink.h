// The whiteboard document as the snapshot list, the palette and the board
// views see it: its snapshots, its broadcasts, its zoom state and the way
// through its pages, and the undoable actions its views post. One link stands
// beside each document.
#pragma once

#include "SnapServices.h"
#include "ViewServices.h"

class CCorvaneDoc;

class CDocViewLink : public ASnapDocument, public AViewDocument {
public:
    explicit CDocViewLink(CCorvaneDoc& inDoc) : mDoc(inDoc) {}

    // The finder the views ask (SPaneServices::mFindDocument); links are made as panes ask and
    // kept for the run, since views of a closing document may still hold theirs while they go.
    static ASnapDocument* FindForPane(LPane* inPane);

    // ASnapDocument.
    LBroadcaster* GetBroadcaster() override;
    LListener* GetListener() override;
    LBroadcaster* GetReplayBroadcaster() override;
    OSType GetPenLineType() const override;
    std::vector<CPenList*> GetSnaps() const override;
    int GetSnapIndex(const CPenList* inPage) const override;
    void AddSnap(CPenList* inPage, int inIndex, MessageT inMessage) override;
    void AddSnaps(const std::vector<CPenList*>& inPages, int inIndex, bool inCopy) override;
    void MoveSnaps(const std::vector<CPenList*>& inPages, int inIndex) override;
    void DocSetModified(bool inModified) override;
    bool CanAddNotes() override;
    // nullptr (nothing to post) for an unknown index and when no page is a snapshot of the document.
    LAction* MakeSnapAction(int inActionIndex, CPenList* inPage) override;
    LAction* MakeSnapGroupAction(int inActionIndex, CSnapGroup& inGroup) override;
    LAction* MakeDuplicateSnapGroupAction(CSnapGroup& inGroup, int inInsertAt) override;
    // nullptr when there are no pages to paste.
    LAction* MakePasteSnapGroupAction(std::vector<std::unique_ptr<CPenList>> inPages, int inInsertAt) override;
    LAction* MakeChangeBackdropAction(CPenList* inPage, const CPicRef& inBackdrop) override;
    // nullptr while the document cannot add notes.
    LAction* MakeAddNotesAction(CPenList* inPage) override;

    // AViewDocument.
    ASnapDocument& GetSnapDocument() override { return *this; }
    LCommander* GetCommander() override;
    SInt32 GetZoomState() const override;
    void SetZoomState(SInt32 inState) override;
    void GoNextSnap() override;
    void GoFirstSnap() override;
    LAction* MakeSetPenWidthAction(CPenList* inPage, double inOldInches, double inNewInches) override;
    LAction* MakeSetCustomPenColorAction(CPenList* inPage, RGBColor inOldColor, RGBColor inNewColor) override;

private:
    CCorvaneDoc& mDoc;
};
