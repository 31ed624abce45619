/*
 * Keeps the selected snapshots of a document as a commander and turns commands on them into
 * undoable actions. mGroup holds page pointers in the order they were selected, and each member
 * has this group as a listener, so joining and leaving must change both together. Changes are
 * broadcast as msg_SnapGroupChanged. Commands that use up the selection make their action first
 * and then call DeselectAll, because the action is built from the group's pages.
 */
#include "CSnapGroup.h"

#include <algorithm>

#include "CPenList.h"
#include "LUndoer.h"
#include "PaneServices.h"
#include "ResourceStore.h"
#include "SnapMessages.h"
#include "SnapServices.h"
#include "StringListIDs.h"

namespace {

// Listeners attach to the page's broadcaster part, whose address can differ from the page's own,
// so ListenToMessage compares through this cast as well.
LBroadcaster* AsBroadcaster(CPenList* page) { return static_cast<LBroadcaster*>(page); }

}  // namespace

// Backspace, and the Delete key PC keyboards have beside it.
bool IsDeleteKey(const EventRecord& inKeyEvent) {
    const auto character = UInt8(inKeyEvent.message & charCodeMask);
    return character == char_Backspace || character == char_FwdDelete;
}

CSnapGroup::CSnapGroup(LCommander* inSuper, ASnapDocument* inDoc) : LCommander(inSuper), mDoc(inDoc) {}

CSnapGroup::~CSnapGroup() {
    // A page that outlives the group would otherwise go on calling a destroyed listener.
    for (CPenList* page : mGroup) AsBroadcaster(page)->RemoveListener(this);
}

bool CSnapGroup::InGroup(const CPenList* inPage) const {
    return std::find(mGroup.begin(), mGroup.end(), inPage) != mGroup.end();
}

// Adds without a broadcast, so that SelectAll can announce many pages with one message. Null and
// pages already in the group are refused, which keeps each page in the list once.
bool CSnapGroup::AddPenList(CPenList* inPage) {
    if (inPage == nullptr || InGroup(inPage)) return false;
    mGroup.push_back(inPage);
    AsBroadcaster(inPage)->AddListener(this);
    return true;
}

bool CSnapGroup::RemovePenList(CPenList* inPage) {
    auto it = std::find(mGroup.begin(), mGroup.end(), inPage);
    if (it == mGroup.end()) return false;
    mGroup.erase(it);
    AsBroadcaster(inPage)->RemoveListener(this);
    return true;
}

void CSnapGroup::MakeTarget() {
    if (!IsTarget()) SwitchTarget(this);
}

// Two or more pages make the group the target; a single one leaves the target where it is. The
// answer tells of the group's size, not of whether inPage was added.
bool CSnapGroup::AddToGroup(CPenList* inPage) {
    if (AddPenList(inPage)) BroadcastMessage(msg_SnapGroupChanged);
    if (mGroup.size() >= 2) {
        MakeTarget();
        return true;
    }
    return false;
}

void CSnapGroup::RemoveFromGroup(CPenList* inPage) {
    if (RemovePenList(inPage)) BroadcastMessage(msg_SnapGroupChanged);
}

void CSnapGroup::SelectAll() {
    if (mDoc == nullptr) return;
    bool added = false;
    // The call stands before || so that it runs for each page; the other way round, the first
    // success would skip the rest.
    for (CPenList* page : mDoc->GetSnaps()) added = AddPenList(page) || added;
    if (added) BroadcastMessage(msg_SnapGroupChanged);
    if (!mGroup.empty()) MakeTarget();
}

void CSnapGroup::DeselectAll() {
    for (CPenList* page : mGroup) AsBroadcaster(page)->RemoveListener(this);
    mGroup.clear();
    BroadcastMessage(msg_SnapGroupChanged);
}

// Works out both lists before changing anything, since RemoveFromGroup erases from mGroup. From
// {A, B} to {B, C, C}, A goes and C is added once.
void CSnapGroup::SetGroup(const std::vector<CPenList*>& inPages) {
    std::vector<CPenList*> toRemove;
    for (CPenList* page : mGroup) {
        if (std::find(inPages.begin(), inPages.end(), page) == inPages.end()) toRemove.push_back(page);
    }
    std::vector<CPenList*> toAdd;
    for (CPenList* page : inPages) {
        if (!InGroup(page) && std::find(toAdd.begin(), toAdd.end(), page) == toAdd.end()) toAdd.push_back(page);
    }
    // Removing first keeps the count down: from {A} to {B} the group does not reach two pages and
    // so does not take the target.
    for (CPenList* page : toRemove) RemoveFromGroup(page);
    for (CPenList* page : toAdd) AddToGroup(page);
    if (!toRemove.empty() || !toAdd.empty()) BroadcastMessage(msg_SnapGroupChanged);
}

// A null page empties the group, as AddPenList refuses it.
void CSnapGroup::SetSingleSelection(CPenList* inPage) { SetGroup({inPage}); }

// Searches for the least index because mGroup is not in document order: pages at 4, 1 and 3 give
// 1. Negative indexes are skipped, and -1 means that no page was found.
int CSnapGroup::FindFirstIndex() const {
    if (mGroup.empty() || mDoc == nullptr) return -1;
    int least = -1;
    for (CPenList* page : mGroup) {
        int index = mDoc->GetSnapIndex(page);
        if (index >= 0 && (least < 0 || index < least)) least = index;
    }
    return least;
}

// One past the greatest index, so pages at 4, 1 and 3 give 5; -1 again when no page is found.
int CSnapGroup::FindLastIndex() const {
    if (mGroup.empty() || mDoc == nullptr) return -1;
    int greatest = -1;
    for (CPenList* page : mGroup) greatest = std::max(greatest, mDoc->GetSnapIndex(page));
    return greatest < 0 ? -1 : greatest + 1;
}

CBoardImage* CSnapGroup::GetImage(int inIndex, Rect* outFrame) {
    if (outFrame != nullptr) *outFrame = Rect{0, 0, 0, 0};
    if (inIndex < 0 || size_t(inIndex) >= mGroup.size()) return nullptr;
    SSnapImageRequest request;
    request.page = mGroup[size_t(inIndex)];
    // The picture comes from the listeners: they can fill in the request during the broadcast, and
    // it is read back afterwards.
    BroadcastMessage(msg_SnapGroupImageRequest, &request);
    if (outFrame != nullptr) *outFrame = request.frame;
    return request.renderer;
}

void CSnapGroup::GiveUpTarget() {
    if (IsTarget() && GetSuperCommander() != nullptr) SwitchTarget(GetSuperCommander());
}

// Leaves the selection alone; both callers deselect afterwards.
void CSnapGroup::PostClear() {
    if (mDoc != nullptr) LUndoer::PostActionFrom(this, mDoc->MakeSnapGroupAction(kSnapGroupAction_Clear, *this));
}

bool CSnapGroup::ObeyCommand(CommandT inCommand, void* ioParam) {
    switch (inCommand) {
        case cmd_Cut:
            if (mDoc != nullptr) LUndoer::PostActionFrom(this, mDoc->MakeSnapGroupAction(kSnapGroupAction_Cut, *this));
            DeselectAll();
            return true;
        case cmd_Copy:
            if (mDoc != nullptr) LUndoer::PostActionFrom(this, mDoc->MakeSnapGroupAction(kSnapGroupAction_Copy, *this));
            return true;
        case cmd_Paste:
            if (mDoc != nullptr) {
                std::vector<std::unique_ptr<CPenList>> pages;
                // Without a clipboard the list stays empty and the action is still posted.
                if (ASnapClipboard* clipboard = PaneServices::OfCommander(this).mClipboard)
                    pages = clipboard->GetGroupVectorData();
                // The place is the first selected page's index, or -1 with no selection, and has
                // to be read before DeselectAll empties the group.
                LUndoer::PostActionFrom(this, mDoc->MakePasteSnapGroupAction(std::move(pages), FindFirstIndex()));
            }
            DeselectAll();
            return true;
        case cmd_Clear:
            PostClear();
            DeselectAll();
            return true;
        case cmd_SelectAll:
            SelectAll();
            return true;
        case cmd_ExportImage:
            if (ASnapExport* exporter = PaneServices::OfCommander(this).mExport) exporter->ExportImages(this, mGroup);
            return true;
        case cmd_DuplicateSnap:
            if (mDoc != nullptr) {
                LUndoer::PostActionFrom(this, mDoc->MakeDuplicateSnapGroupAction(*this, FindLastIndex()));
            }
            DeselectAll();
            return true;
        // Answers whether any page is selected, without changing anything.
        case msg_TabSelect:
            return !mGroup.empty();
        default:
            return LCommander::ObeyCommand(inCommand, ioParam);
    }
}

void CSnapGroup::FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                   Str255 outName) {
    switch (inCommand) {
        case cmd_ExportImage:
            GetIndString(outName, STRx_CommandTexts, 8);
            outEnabled = true;
            break;
        case cmd_Cut:
        case cmd_Copy:
        case cmd_Paste:
        case cmd_Clear:
        case cmd_SelectAll:
        case cmd_DuplicateSnap:
            outEnabled = true;
            break;
        default:
            LCommander::FindCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
    }
}

bool CSnapGroup::HandleKeyPress(const EventRecord& inKeyEvent) {
    // Other keys are reported as unhandled and do not go to the base class.
    if (!IsDeleteKey(inKeyEvent)) return false;
    PostClear();
    DeselectAll();
    return true;
}

// The base class goes first, so listeners hear of the change once it has done its part;
// TakeOffDuty keeps the same order.
void CSnapGroup::PutOnDuty(LCommander* inNewTarget) {
    LCommander::PutOnDuty(inNewTarget);
    BroadcastMessage(msg_SnapGroupOnDuty);
}

void CSnapGroup::TakeOffDuty() {
    LCommander::TakeOffDuty();
    BroadcastMessage(msg_SnapGroupOffDuty);
}

void CSnapGroup::ListenToMessage(MessageT inMessage, void* ioParam) {
    if (inMessage != msg_BroadcasterDied) return;
    // ioParam is the dying broadcaster, found by comparing addresses without calling the page.
    auto it = std::find_if(mGroup.begin(), mGroup.end(),
                           [&](CPenList* page) { return AsBroadcaster(page) == static_cast<LBroadcaster*>(ioParam); });
    if (it == mGroup.end()) return;
    mGroup.erase(it);  // the dying page detaches its listeners itself
    BroadcastMessage(msg_SnapGroupChanged);
}
