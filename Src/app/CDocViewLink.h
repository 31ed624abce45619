// The whiteboard document as the snapshot list, the palette and the board
// views see it: its snapshots, its broadcasts, its zoom state and the way
// through its pages. One link stands beside each document; the undoable
// snapshot edits of the list are not offered yet, so those edits do nothing.
#pragma once

#include "SnapServices.h"
#include "ViewServices.h"

class CCorvaneDoc;

class CDocViewLink : public ASnapDocument, public AViewDocument {
public:
    explicit CDocViewLink(CCorvaneDoc& inDoc) : mDoc(inDoc) {}

    // The finder the views ask (SnapServices::SetDocumentFinder); links are made as panes ask and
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
    LAction* MakeSnapAction(int, CPenList*) override { return nullptr; }
    LAction* MakeSnapGroupAction(int, CSnapGroup&) override { return nullptr; }
    LAction* MakeDuplicateSnapGroupAction(CSnapGroup&, int) override { return nullptr; }
    LAction* MakePasteSnapGroupAction(std::vector<std::unique_ptr<CPenList>>, int) override { return nullptr; }
    LAction* MakeChangeBackdropAction(CPenList*, const CPicRef&) override { return nullptr; }
    LAction* MakeAddNotesAction(CPenList*) override { return nullptr; }

    // AViewDocument.
    ASnapDocument& GetSnapDocument() override { return *this; }
    LCommander* GetCommander() override;
    SInt32 GetZoomState() const override;
    void SetZoomState(SInt32 inState) override;
    void GoNextSnap() override;
    void GoFirstSnap() override;
    LAction* MakeSetPenWidthAction(CPenList*, double, double) override { return nullptr; }
    LAction* MakeSetCustomPenColorAction(CPenList*, RGBColor, RGBColor) override { return nullptr; }

private:
    CCorvaneDoc& mDoc;
};
