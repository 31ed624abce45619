// The multiple selection of one document's snapshot pages. It tells the
// snapshot panes when the selection changes, takes the commander target as
// soon as two or more pages are selected, and then carries out the editing
// commands on the whole selection as undoable actions.
#pragma once

#include <vector>

#include "LBroadcaster.h"
#include "LCommander.h"
#include "LListener.h"
#include "QuickDraw.h"
#include "StringListIDs.h"

class ASnapDocument;
class CBoardImage;
class CPenList;

// Asked of the panes by msg_SnapGroupImageRequest: the pane that shows the
// page fills in its renderer and its picture rectangle in global coordinates.
struct SSnapImageRequest {
    CPenList* page = nullptr;
    CBoardImage* renderer = nullptr;  // answered only while still null
    Rect frame{0, 0, 0, 0};
};

class CSnapGroup : public LCommander, public LListener, public LBroadcaster {
public:
    CSnapGroup(LCommander* inSuper, ASnapDocument* inDoc);
    ~CSnapGroup() override;

    void SetDoc(ASnapDocument* inDoc) { mDoc = inDoc; }
    ASnapDocument* GetDoc() const { return mDoc; }
    const std::vector<CPenList*>& GetPages() const { return mGroup; }

    bool InGroup(const CPenList* inPage) const;
    // Quiet: no message, no target change.
    bool AddPenList(CPenList* inPage);
    bool RemovePenList(CPenList* inPage);

    // True when the group (of two or more pages) was made the target.
    bool AddToGroup(CPenList* inPage);
    void RemoveFromGroup(CPenList* inPage);
    void SelectAll();
    void DeselectAll();
    void SetGroup(const std::vector<CPenList*>& inPages);
    void SetSingleSelection(CPenList* inPage);

    // Snapshot indices: the least, and one past the greatest; -1 when nothing is selected.
    int FindFirstIndex() const;
    int FindLastIndex() const;

    // The renderer of the n-th selected page and its global picture rectangle.
    CBoardImage* GetImage(int inIndex, Rect* outFrame);
    void GiveUpTarget();

    bool ObeyCommand(CommandT inCommand, void* ioParam) override;
    void FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                           Str255 outName) override;
    bool HandleKeyPress(const EventRecord& inKeyEvent) override;
    void PutOnDuty(LCommander* inNewTarget) override;
    void TakeOffDuty() override;
    void ListenToMessage(MessageT inMessage, void* ioParam) override;

private:
    void PostClear();
    void MakeTarget();

    std::vector<CPenList*> mGroup;
    ASnapDocument* mDoc = nullptr;
};

// The text-edit delete key: the only key a snapshot selection answers.
bool IsDeleteKey(const EventRecord& inKeyEvent);
