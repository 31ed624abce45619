/*
 * Runs a one-column list whose cells hold pointers to row objects that the list owns. Rows and
 * columns count from 1, and row 0 stands for no selection. Changes go through SetObj and DeleteObj
 * together with the column view's row calls; keys and moves end in SelectAndScroll, and drawing is
 * passed to the row object. The focus ring is a separate pane made when first needed, so moving or
 * resizing the list has to carry it along.
 */
#include "CObjectColumn.h"

#include <cstring>

#include "CColorEraseAttachment.h"
#include "CFocusBorder.h"
#include "CSubviewExtender.h"
#include "EventPump.h"
#include "LScrollerView.h"
#include "LStream.h"
#include "QDGuards.h"
#include "TextUtils.h"
#include "Ticks.h"
#include "UTextTraits.h"

namespace {

bool IsNavigationKey(UInt8 inChar) {
    return inChar == char_Home || inChar == char_End || inChar == char_UpArrow || inChar == char_DownArrow ||
           inChar == char_LeftArrow || inChar == char_RightArrow || inChar == char_PageUp || inChar == char_PageDown;
}

bool IsDeleteKey(UInt8 inChar) { return inChar == char_Backspace || inChar == char_FwdDelete; }

bool IsPrintingChar(UInt8 inChar) { return inChar >= 0x20 && inChar != char_FwdDelete; }

std::string Upper(std::string inText) {
    UppercaseText(inText.data(), SInt32(inText.size()));
    return inText;
}

}  // namespace

// The type-ahead time starts out already expired, so the first key typed begins a new word.
CObjectColumn::CObjectColumn(LStream* inStream) : LColumnView(inStream), mTypeAheadEnd(TickCount()) {
    *inStream >> mTextTraitsID;
    // Flavour 0 means no row dragging: FinishCreateSelf attaches the list to its window just when
    // the flavour is not 0, so a subclass must set its own before then.
    SetDragFlavor(0);
}

// The rows are deleted here, while the column view that stores their pointers still exists.
// Overrides of a subclass, such as GetCount, no longer apply at this point.
CObjectColumn::~CObjectColumn() { ClearList(); }

TableIndexT CObjectColumn::SelectionIndex() const { return GetFirstSelectedCell().row; }

bool CObjectColumn::HasSelection() const {
    const STableCell cell = GetFirstSelectedCell();
    return cell.row != 0 && cell.col != 0;
}

CColObj* CObjectColumn::GetColumnObject(int inRow) const {
    if (inRow == 0) return HasSelection() ? GetObj(GetFirstSelectedCell()) : nullptr;
    return inRow > 0 ? GetObj(TableIndexT(inRow)) : nullptr;
}

// Cells store untyped pointers, so the cast is right only while cell data is put in as CColObj*,
// as SetObj and InsertObj do.
CColObj* CObjectColumn::GetObj(const STableCell& inCell) const { return static_cast<CColObj*>(GetCellData(inCell)); }

void CObjectColumn::SetObj(CColObj* inObj, const STableCell& inCell) { SetCellData(inCell, inObj); }

bool CObjectColumn::FindObj(const CColObj* inObj, STableCell* outCell) const {
    for (TableIndexT row = 1; row <= GetCount(); ++row) {
        const CColObj* obj = GetObj(row);
        if (obj != nullptr && obj->IsEqual(inObj)) {
            if (outCell != nullptr) *outCell = {row, 1};
            return true;
        }
    }
    return false;
}

void CObjectColumn::SelectAndScroll(const STableCell& inCell) {
    SelectCell(inCell);
    ScrollCellIntoFrame(inCell);
}

void CObjectColumn::SelectFirst() {
    if (GetCount() > 0) SelectAndScroll({1, 1});
}

bool CObjectColumn::SelectObj(const CColObj* inObj) {
    STableCell cell;
    if (!FindObj(inObj, &cell)) return false;
    SelectAndScroll(cell);
    return true;
}

void CObjectColumn::InsertObj(CColObj* inObj, TableIndexT inAfterRow) { InsertRows(1, inAfterRow, inObj, true); }

// After false the caller must not touch the object again. Duplicates are refused before
// AllowAppend is asked.
bool CObjectColumn::Admits(CColObj* inObj) {
    if (inObj == nullptr) return false;
    if (!mAllowDuplicates && HasObj(inObj)) {
        RejectDuplicate();
        delete inObj;
        return false;
    }
    if (!AllowAppend(inObj)) {
        delete inObj;
        return false;
    }
    return true;
}

void CObjectColumn::AppendObjList(CColObj* inObj, bool inDeselect) {
    if (!Admits(inObj)) return;
    // Deselecting waits until the object is admitted, so a refused one leaves the selection as it
    // was.
    if (inDeselect) UnselectAllCells();
    InsertObj(inObj, GetCount());
}

// Replaces all rows without asking Admits, so duplicates and AllowAppend are not checked. The old
// objects are deleted first, so inObjects must not hold any of them. Empty rows are made without a
// redraw and then filled, object i in row i + 1, with one Refresh at the end.
void CObjectColumn::SetObjList(const std::vector<CColObj*>& inObjects) {
    ClearList();
    InsertRows(UInt32(inObjects.size()), 0, nullptr, false);
    for (std::size_t i = 0; i < inObjects.size(); ++i) SetObj(inObjects[i], {TableIndexT(i + 1), 1});
    ScrollCellIntoFrame({1, 1});
    Refresh();
}

void CObjectColumn::DeleteObj(const STableCell& inCell, bool inRemoveRow) {
    delete GetObj(inCell);
    // The cell is cleared before the row goes, so nothing that runs during the removal meets a
    // deleted object. If the row stays, it is empty, which FindObj and DrawCell pass over.
    SetObj(nullptr, inCell);
    if (inRemoveRow) RemoveRows(1, inCell.row, true);
}

void CObjectColumn::ClearList() {
    const TableIndexT count = GetCount();
    // Rows stay in place while their objects are deleted, so the numbering holds; then they are
    // removed in one call.
    for (TableIndexT row = 1; row <= count; ++row) DeleteObj(row, false);
    if (count > 0) RemoveRows(count, 1, true);
}

void CObjectColumn::DeleteSelection() {
    if (!HasSelection()) return;
    const STableCell cell = GetFirstSelectedCell();
    DeleteObj(cell, true);
    if (GetCount() == 0) return;
    // The row that moved up into the gap is selected, or the new last row: of 5 rows, deleting 3
    // selects 3, deleting 5 selects 4.
    SelectAndScroll({cell.row <= GetCount() ? cell.row : cell.row - 1, 1});
}

bool CObjectColumn::SelectionCanMoveUp() const { return HasSelection() && SelectionIndex() >= 2; }

bool CObjectColumn::SelectionCanMoveDown() const { return HasSelection() && SelectionIndex() < GetCount(); }

void CObjectColumn::MoveSelectionUp() {
    if (!SelectionCanMoveUp()) return;
    const STableCell cell = GetFirstSelectedCell();
    CColObj* obj = GetObj(cell);
    // Emptying the cell first saves the object: DeleteSelection then removes the row but deletes
    // nullptr.
    SetObj(nullptr, cell);
    DeleteSelection();
    // From row 4 the object goes in after row 2, becoming row 3, which is then selected.
    InsertObj(obj, cell.row - 2);
    SelectAndScroll({cell.row - 1, cell.col});
}

void CObjectColumn::MoveSelectionDown() {
    if (!SelectionCanMoveDown()) return;
    const STableCell cell = GetFirstSelectedCell();
    CColObj* obj = GetObj(cell);
    SetObj(nullptr, cell);
    DeleteSelection();
    // Once row 4 is removed, the former row 5 is row 4, so inserting after 4 makes the object row
    // 5.
    InsertObj(obj, cell.row);
    SelectAndScroll({cell.row + 1, cell.col});
}

// ---- Keys ---------------------------------------------------------------------------

bool CObjectColumn::ObeyCommand(CommandT inCommand, void* ioParam) {
    // The answer tells whether the list can be reached with Tab, which a disabled one can't.
    if (inCommand == msg_TabSelect) return IsEnabled();
    return LCommander::ObeyCommand(inCommand, ioParam);
}

bool CObjectColumn::HandleKeyPress(const EventRecord& inKeyEvent) {
    // Keys with Command go straight up the chain of commanders and never change the list.
    if ((inKeyEvent.modifiers & cmdKey) != 0) return LCommander::HandleKeyPress(inKeyEvent);
    const UInt8 key = UInt8(inKeyEvent.message & charCodeMask);
    FocusDraw();
    if (IsDeleteKey(key) && mDeleteKeyDeletes && HasSelection()) {
        DeleteObj(GetFirstSelectedCell(), true);
        ChangedList();
    } else if (IsNavigationKey(key)) {
        return DoNavigationKey(inKeyEvent);
    } else if (IsPrintingChar(key) && mTypeSelection) {
        return DoTypeSelection(inKeyEvent);
    }
    return LCommander::HandleKeyPress(inKeyEvent);
}

bool CObjectColumn::DoNavigationKey(const EventRecord& inKeyEvent) {
    const TableIndexT count = GetCount();
    if (count > 0) {
        const STableCell old = GetFirstSelectedCell();
        STableCell cell = old;
        const bool selected = old.row != 0;
        switch (UInt8(inKeyEvent.message & charCodeMask)) {
            case char_Home:
                cell.row = 1;
                break;
            case char_End:
                cell.row = count;
                break;
            case char_UpArrow:
                // Without a selection Up starts at the last row and Down at the first.
                cell = selected ? STableCell{old.row - 1, old.col} : STableCell{count, 1};
                break;
            case char_DownArrow:
                cell = selected ? STableCell{old.row + 1, old.col} : STableCell{1, 1};
                break;
            default:
                break;
        }
        // Up from row 1 gives row 0 and Down from the last row gives count + 1; both fail this
        // test and the selection stays. Left, Right and the page keys leave the cell unchanged,
        // yet the key counts as handled.
        if (cell != old && cell.row >= 1 && cell.row <= count) SelectAndScroll(cell);
    }
    // Moving by key ends the current type-ahead, so the next letter starts a new word.
    mTypeAheadEnd = TickCount();
    return true;
}

// Selects the first row whose descriptor, in capitals, is not less than the typed text, which
// suits rows sorted that way. Among Alpha, Delta and Gamma, "b" selects Delta and "g" Gamma; "z"
// finds none and changes nothing.
bool CObjectColumn::DoTypeSelection(const EventRecord& inKeyEvent) {
    if (TickCount() >= mTypeAheadEnd) mTypeAhead.clear();
    mTypeAhead += Upper(std::string(1, char(inKeyEvent.message & charCodeMask)));
    for (TableIndexT row = 1; row <= GetCount(); ++row) {
        const CColObj* obj = GetObj(row);
        if (obj == nullptr) continue;
        if (std::strcmp(Upper(obj->GetDescriptor()).c_str(), mTypeAhead.c_str()) >= 0) {
            SelectAndScroll({row, 1});
            break;
        }
    }
    // The time runs anew from each key, so a word can grow as long as no pause reaches the
    // double-click time.
    mTypeAheadEnd = TickCount() + GetDblTime();
    return true;
}

// ---- Clicks and drawing -----------------------------------------------------------------

void CObjectColumn::ClickSelf(const SMouseDownEvent& inMouseDown) {
    // Cleared before the base class handles the click and read after it: if the flag was set
    // meanwhile, the list does not become the target.
    mClickWasDrag = false;
    LColumnView::ClickSelf(inMouseDown);
    if (!mClickWasDrag && !IsTarget()) SwitchTarget(this);
}

void CObjectColumn::FinishCreateSelf() {
    if (GetDragFlavor() != 0) AttachToWindow();
    // Height 0 means none was given, so it comes from the font: ascent 12, descent 3 and leading 1
    // make 16. The saved text state puts the port's own font back at the end of the block.
    if (GetRowHeight() == 0) {
        StTextState saved;
        UTextTraits::SetPortTextTraits(mTextTraitsID);
        FontInfo info;
        ::GetFontInfo(&info);
        SetRowHeight(SInt16(info.ascent + info.descent + info.leading));
    }
    // The colours are copied once here, so a later change to the attachment does not reach the
    // rows.
    if (auto* colors = FindAttachment<CColorEraseAttachment>()) {
        mForeColor = colors->GetForeColor();
        mBackColor = colors->GetBackColor();
        mUseEraseColors = true;
    }
}

void CObjectColumn::ApplyForeAndBackColors() {
    if (!mUseEraseColors) {
        LColumnView::ApplyForeAndBackColors();
        return;
    }
    ::RGBForeColor(&mForeColor);
    ::RGBBackColor(&mBackColor);
}

void CObjectColumn::DrawCell(const STableCell& inCell, const Rect& inLocalRect) {
    if (CColObj* obj = GetObj(inCell)) {
        // Set again for each cell, because the row drawn before may have changed the port's
        // colours.
        ApplyForeAndBackColors();
        obj->DrawSelf(*this, inCell, inLocalRect);
    }
}

// ---- Focus ring -------------------------------------------------------------------------

LPane* CObjectColumn::FramedPane() {
    LView* super = GetSuperView();
    // A list directly inside a scroller is ringed together with its scroll bars.
    if (dynamic_cast<LScrollerView*>(super) != nullptr) return super;
    return this;
}

Rect CObjectColumn::RingRect() {
    Rect ring;
    FramedPane()->CalcPortFrameRect(ring);
    // An empty mFocusRect means no further pane was added by IncludeInFocus.
    if (!::EmptyRect(&mFocusRect)) ::UnionRect(&ring, &mFocusRect, &ring);
    return ring;
}

CFocusBorder* CObjectColumn::MakeFocusBox() {
    auto* box = new CFocusBorder(false);
    // Hidden before it gets a place, so the ring does not appear until the list is the target. It
    // goes into the framed pane's super view, since it surrounds that pane.
    box->Hide();
    Rect ring = RingRect();
    box->InitializeFrame(FramedPane()->GetSuperView(), ring);
    return box;
}

// Returns nullptr as long as the framed pane has no super view to hold the ring, so callers must
// test the result.
CFocusBorder* CObjectColumn::GetFocusBox() {
    if (mFocusBox == nullptr && FramedPane()->GetSuperView() != nullptr) {
        mFocusBox = MakeFocusBox();
        mFocusSuperView = mFocusBox->GetSuperView();
    }
    return mFocusBox;
}

void CObjectColumn::IncludeInFocus(LPane* inPane) {
    Rect frame;
    inPane->CalcPortFrameRect(frame);
    if (::EmptyRect(&mFocusRect)) {
        mFocusRect = frame;
    } else {
        ::UnionRect(&mFocusRect, &frame, &mFocusRect);
    }
    // Before the ring exists the rectangle is just remembered, and MakeFocusBox takes it in later;
    // an existing ring is laid out again at once.
    if (mFocusBox != nullptr) {
        Rect ring = RingRect();
        mFocusBox->InitializeFrame(mFocusSuperView, ring);
    }
}

void CObjectColumn::SetListHeader(CListHeaderView* inHeader) {
    // Without a header GetOneRect gives each piece the whole row.
    mListHeader = inHeader;
    if (inHeader != nullptr) IncludeInFocus(inHeader);
}

void CObjectColumn::ShowSelf() {
    // A list that became the target while hidden gets its ring here, as BeTarget shows it just for
    // a visible list.
    if (IsOnDuty()) {
        if (CFocusBorder* box = GetFocusBox()) box->Show();
    }
}

void CObjectColumn::BeTarget() {
    CFocusBorder* box = GetFocusBox();
    if (box != nullptr && IsVisible()) box->Show();
}

void CObjectColumn::DontBeTarget() {
    if (CFocusBorder* box = GetFocusBox()) box->Hide();
    if (mDeselectOnDeactivate) UnselectAllCells();
}

void CObjectColumn::MoveBy(SInt32 inHorizDelta, SInt32 inVertDelta, Boolean inRefresh) {
    LColumnView::MoveBy(inHorizDelta, inVertDelta, inRefresh);
    // The ring is not inside the list, so it needs the same move. The field is used rather than
    // GetFocusBox, which would create a ring here.
    if (mFocusBox != nullptr) mFocusBox->MoveBy(inHorizDelta, inVertDelta, inRefresh);
}

void CObjectColumn::ResizeFrameBy(SInt16 inWidthDelta, SInt16 inHeightDelta, Boolean inRefresh) {
    LColumnView::ResizeFrameBy(inWidthDelta, inHeightDelta, inRefresh);
    if (mFocusBox != nullptr) mFocusBox->ResizeFrameBy(inWidthDelta, inHeightDelta, inRefresh);
}
