// The row drags of CObjectColumn: a row dragged out carries the list's pane
// id and its drag task inside this process, and the row itself in the list's
// flavour; a drop on the same list reorders, a drop from another list copies
// the row in (or moves it, when the sender lets go of it).
#include <cstring>

#include "CCursorUtil.h"
#include "CObjectColumn.h"
#include "EventPump.h"
#include "LWindow.h"
#include "QDGuards.h"
#include "Sounds.h"
#include "SystemCursors.h"

namespace {

// DragRow puts a single item into a drag, so all of its flavours are added under this one
// reference.
constexpr ItemReference kRowItem = 1;

// Converts both corners in two steps: the pane maps them to port coordinates, then the topmost
// view, when it is an LWindow, maps them on to the screen. With any other view at the top, the
// result stays in port coordinates.
Rect LocalToGlobal(const LPane& pane, const Rect& local) {
    Point topLeft{local.top, local.left}, bottomRight{local.bottom, local.right};
    pane.LocalToPortPoint(topLeft);
    pane.LocalToPortPoint(bottomRight);
    const LPane* root = &pane;
    while (root->GetSuperView() != nullptr) root = root->GetSuperView();
    if (const auto* window = dynamic_cast<const LWindow*>(root)) {
        window->PortToGlobalPoint(topLeft);
        window->PortToGlobalPoint(bottomRight);
    }
    return Rect{topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
}

// Reads a flavour as the raw bytes of a T. The size goes in as the room in out and must still
// equal sizeof(T) afterwards, so a flavour holding fewer bytes counts as a failure.
template <class T>
bool ReadValue(DragReference drag, ItemReference item, FlavorType type, T& out) {
    Size size = sizeof out;
    return ::GetFlavorData(drag, item, type, &out, &size, 0) == noErr && size == Size(sizeof out);
}

}  // namespace

// Flavour 0 switches dragging off: ClickCell and ReceiveDragItem both test for it. Going back to 0
// does not undo an earlier AttachToWindow here.
void CObjectColumn::SetDragFlavor(FlavorType inFlavor) {
    LColumnView::SetDragFlavor(inFlavor);
    if (inFlavor != 0) AttachToWindow();
}

// The base list cannot build a row from dropped data. A subclass overrides this together with
// FlattenObjectForDrag, since the one has to read what the other writes.
CColObj* CObjectColumn::CreateObjectFromDrag(DragReference, ItemReference, FlavorType) { return nullptr; }

// Adds nothing by default, so such a drag carries just the private flavours from DragRow, and
// ReceiveDragItem finds no row data in it.
void CObjectColumn::FlattenObjectForDrag(CColObj*, DragReference, ItemReference) {}

void CObjectColumn::GrabSound() {
    if (LDragAndDrop::DragAndDropIsPresent()) ::PlayThemeSound(kThemeSoundButtonPress);
}

void CObjectColumn::DropSound() {
    if (LDragAndDrop::DragAndDropIsPresent()) ::PlayThemeSound(kThemeSoundDragTargetDrop);
}

// A double click is left to LColumnView, while any other press can become a row drag.
// WaitMouseMoved holds until the mouse moves or the button is released, so a press without
// movement starts no drag and ends with the arrow cursor again.
void CObjectColumn::ClickCell(const STableCell& inCell, const SMouseDownEvent& inMouseDown) {
    if (GetClickCount() == 2) {
        LColumnView::ClickCell(inCell, inMouseDown);
        return;
    }
    if (!LDragAndDrop::DragAndDropIsPresent() || GetDragFlavor() == 0) return;
    CCursorUtil::SetTheCursor(kGrabCursor);
    if (::WaitMouseMoved(inMouseDown.macEvent.where)) DragRow(inCell, inMouseDown);
    CCursorUtil::SetTheCursor(kArrowCursor);
}

// Runs the whole drag, from building the item to removing the row if it has left the list. An
// empty cell or one without a local rectangle ends it before any sound or drag task.
void CObjectColumn::DragRow(const STableCell& inCell, const SMouseDownEvent& inMouseDown) {
    CColObj* dragged = GetObj(inCell);
    Rect cellRect;
    if (dragged == nullptr || !GetLocalCellRect(inCell, cellRect)) return;
    FocusDraw();
    GrabSound();
    CObjectColumnDragTask task(inMouseDown.macEvent, this);
    task.AddRectDragItem(kRowItem, LocalToGlobal(*this, cellRect));
    const PaneIDT paneID = GetPaneID();
    CObjectColumnDragTask* self = &task;
    task.AddFlavor(kRowItem, kRowDragPaneFlavor, &paneID, sizeof paneID);
    // The address of self is passed, so the stored bytes are the pointer itself, with the size
    // that ReadValue expects for a task pointer.
    task.AddFlavor(kRowItem, kRowDragTaskFlavor, &self, sizeof self);
    FlattenObjectForDrag(dragged, task.GetDragReference(), kRowItem);
    CCursorUtil::SetTheCursor(kDraggingCursor);
    task.DoDrag();
    // The outcome is read after DoDrag returns, because a receiving list sets mMovedOut while it
    // handles the drop. If the row was merely copied, both tests fail and it stays.
    if (AllowTrashDrag() && (task.mMovedOut || task.DropLocationIsFinderTrash())) {
        // The row may have moved meanwhile; it is found by the object it holds.
        for (TableIndexT row = 1; row <= GetCount(); ++row) {
            // Compares addresses, so another row with the same text is not deleted by mistake.
            if (GetObj(row) != dragged) continue;
            DeleteObj(row, true);
            ChangedList();
            break;
        }
    }
    mClickWasDrag = true;
}

// Gives the place as the row to insert after, so 0 means before the first row. If row 3 spans 40
// to 60, a mouse at 45 is nearer the top (5 < 15) and gives 2, while the exact middle, 50, gives
// 3. Off the rows it answers false, with the place at the end of the list.
bool CObjectColumn::GetDragInsertLocation(DragReference inDragRef, TableIndexT* outAfterRow) {
    SPoint32 image;
    LocalToImagePoint(GetLocalDragMouse(inDragRef), image);
    STableCell cell;
    if (!GetCellHitBy(image, cell)) {
        *outAfterRow = GetCount();
        return false;
    }
    SInt32 left = 0, top = 0, right = 0, bottom = 0;
    GetImageCellBounds(cell, left, top, right, bottom);
    *outAfterRow = image.v - top < bottom - image.v ? cell.row - 1 : cell.row;
    return true;
}

// Marks the insertion place with a bar 4 pixels high, or with the whole inset frame when the mouse
// is on no row. A row ending at 60 gets its bar from 58 to 62; place 0 uses the top 4 pixels of
// the frame.
void CObjectColumn::HiliteDropArea(DragReference inDragRef) {
    ApplyForeAndBackColors();
    Rect frame;
    CalcLocalFrameRect(frame);
    ::InsetRect(&frame, 1, 1);
    TableIndexT after = 0;
    Rect mark = frame;
    if (GetDragInsertLocation(inDragRef, &after)) {
        Rect row;
        if (after == 0) {
            mark.bottom = SInt16(frame.top + 4);
        } else if (GetLocalCellRect({after, 1}, row)) {
            mark.top = SInt16(row.bottom - 2);
            mark.bottom = SInt16(row.bottom + 2);
        }
    }
    // The same toggle call draws and erases the mark, so UnhiliteDropArea needs exactly this
    // rectangle. InsideDropArea compares against the stored row.
    mDropRow = after;
    mDropRect = mark;
    FocusDraw();
    ToggleDragHilite(mDropRect);
    SetHilited(true);
}

void CObjectColumn::UnhiliteDropArea(DragReference) {
    // Without this test, a call with no mark showing would draw one instead of erasing it.
    if (!IsHilited()) return;
    FocusDraw();
    ToggleDragHilite(mDropRect);
    SetHilited(false);
}

// The base class runs first and may already have set the highlight. HiliteDropArea has no such
// test of its own, so IsHilited is checked here to avoid toggling twice.
void CObjectColumn::EnterDropArea(DragReference inDragRef, Boolean inDragHasLeftSender) {
    LColumnView::EnterDropArea(inDragRef, inDragHasLeftSender);
    // A list that reorders shows where the row would go while it is still over it.
    if (mAllowReorder && !IsHilited() && GetCount() > 0) HiliteDropArea(inDragRef);
}

void CObjectColumn::InsideDropArea(DragReference inDragRef) {
    if (!IsHilited()) return;
    TableIndexT after = 0;
    // The result can be ignored because the place is set on both paths. The mark is redrawn only
    // when that place changes, not on each mouse movement.
    GetDragInsertLocation(inDragRef, &after);
    if (after == mDropRow) return;
    UnhiliteDropArea(inDragRef);
    HiliteDropArea(inDragRef);
}

// Settles whether the item is usable before touching any row. A row of this list needs
// mAllowReorder and a selection, a foreign one needs mAcceptFromOthers, and both need the list's
// own flavour.
void CObjectColumn::ReceiveDragItem(DragReference inDragRef, DragAttributes, ItemReference inItemRef, Rect&) {
    if (!mTakeFromOthers && !mAcceptFromOthers && !mAllowReorder) return;
    // The place is worked out against the rows as they now stand, before a removal or insertion
    // shifts them.
    TableIndexT after = 0;
    GetDragInsertLocation(inDragRef, &after);
    PaneIDT senderID = 0;
    const bool fromSelf = ReadValue(inDragRef, inItemRef, kRowDragPaneFlavor, senderID) && senderID == GetPaneID();
    FlavorFlags flags = 0;
    // The flags are not used; success of the call shows that the item carries the flavour, without
    // fetching its data.
    const bool hasOurs =
        GetDragFlavor() != 0 && ::GetFlavorFlags(inDragRef, inItemRef, GetDragFlavor(), &flags) == noErr;
    if (fromSelf) {
        if (!hasOurs || !mAllowReorder || !HasSelection()) return;
    } else {
        CObjectColumnDragTask* sender = nullptr;
        if (mTakeFromOthers && ReadValue(inDragRef, inItemRef, kRowDragTaskFlavor, sender) && sender != nullptr) {
            sender->mMovedOut = true;
        }
        if (!hasOurs || !mAcceptFromOthers) return;
    }
    const bool wasHilited = IsHilited();
    // The mark has to go while the pixels under it are unchanged, or toggling would leave traces.
    // It comes back after the change, computed afresh.
    if (wasHilited) UnhiliteDropArea(inDragRef);
    if (fromSelf) {
        ReorderTo(after);
    } else {
        TakeDroppedObject(CreateObjectFromDrag(inDragRef, inItemRef, GetDragFlavor()), after);
    }
    FocusDraw();
    if (wasHilited) HiliteDropArea(inDragRef);
    SwitchTarget(this);
}

// With rows A B C D and B selected, a drop after row 3 becomes place 2: removing B leaves A C D,
// inserting gives A C B D, and row 3 is selected. A drop after row 1 or 2 puts B back where it
// was. The caller must have checked that there is a selection.
void CObjectColumn::ReorderTo(TableIndexT inAfterRow) {
    DropSound();
    const STableCell selected = GetFirstSelectedCell();
    // The row leaves its place first, so a place below it moves up by one.
    if (inAfterRow >= selected.row) --inAfterRow;
    CColObj* obj = GetObj(selected);
    // The cell is emptied first so that deleting the row does not take along the object, which is
    // inserted again below.
    SetObj(nullptr, selected);
    DeleteSelection();
    InsertObj(obj, inAfterRow);
    SelectCell({inAfterRow + 1, 1});
    ChangedList();
}

// Admits is asked before anything changes, so a refused object leaves rows and selection as they
// were. An accepted one becomes the sole selected row, at inAfterRow + 1.
void CObjectColumn::TakeDroppedObject(CColObj* inObj, TableIndexT inAfterRow) {
    if (!Admits(inObj)) return;
    UnselectAllCells();
    InsertObj(inObj, inAfterRow);
    SelectCell({inAfterRow + 1, 1});
    ChangedList();
}
