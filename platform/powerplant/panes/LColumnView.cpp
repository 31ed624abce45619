/*
 * Keeps a one-column table as a vector of pointers plus one selected cell, and sizes the view's
 * image to fit the rows. Rows count from 1 and the vector from 0, so row r is entry r - 1, and a
 * selected row of 0 means no selection. Changes to the rows, the row height or the frame size go
 * through AdjustImageToTable, which keeps the image in step. A click runs through GetCellHitBy to
 * SelectCell, which repaints the old and new rows before SelectionChanged, and then to ClickCell.
 * Drawing erases the frame, then draws the visible rows and the highlight.
 */
#include "LColumnView.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>

#include "LStream.h"
#include "QDGuards.h"
#include "QDPort.h"

LColumnView::LColumnView(LStream* inStream) : LView(inStream), LDragAndDrop(this) {
    *inStream >> mRowHeight >> mSelectionMessage >> mDoubleClickMessage;
    // There are no rows yet, so this gives the image the frame's width and no height.
    AdjustImageToTable();
}

LColumnView::LColumnView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo, SInt16 inRowHeight,
                         MessageT inSelectionMessage, MessageT inDoubleClickMessage)
    : LView(inPaneInfo, inViewInfo),
      LDragAndDrop(this),
      mRowHeight(inRowHeight),
      mSelectionMessage(inSelectionMessage),
      mDoubleClickMessage(inDoubleClickMessage) {
    AdjustImageToTable();
}

void LColumnView::GetTableSize(TableIndexT& outRows, TableIndexT& outCols) const {
    outRows = GetRowCount();
    outCols = 1;
}

void LColumnView::InsertRows(UInt32 inCount, TableIndexT inAfterRow, void* inData, bool inRefresh) {
    if (inCount == 0) return;
    const TableIndexT after = std::min(inAfterRow, GetRowCount());
    mCells.insert(mCells.begin() + after, inCount, inData);
    // The selection stays with its row's contents: with row 3 selected, two rows inserted after
    // row 2 make it row 5, while inserting after row 3 leaves it alone. No selection message is
    // sent for such a shift.
    if (mSelected.row > after) mSelected.row += inCount;
    AdjustImageToTable();
    if (inRefresh) Refresh();
}

void LColumnView::RemoveRows(UInt32 inCount, TableIndexT inFromRow, bool inRefresh) {
    // Also ends RemoveAllRows on an empty table, where row 1 is already past the end.
    if (inFromRow == 0 || inFromRow > GetRowCount() || inCount == 0) return;
    // Stops at the last row: in a table of 5, removing 10 from row 4 takes 2.
    const UInt32 count = std::min<UInt32>(inCount, GetRowCount() - inFromRow + 1);
    mCells.erase(mCells.begin() + (inFromRow - 1), mCells.begin() + (inFromRow - 1 + count));
    bool selectionGone = false;
    // A selection below the removed rows moves up with its contents; one inside them is lost.
    if (mSelected.row >= inFromRow + count) {
        mSelected.row -= count;
    } else if (mSelected.row >= inFromRow) {
        mSelected = {};
        selectionGone = true;
    }
    AdjustImageToTable();
    if (inRefresh) Refresh();
    // Sent last, so that listeners find rows, selection and image already up to date.
    if (selectionGone) SelectionChanged();
}

void LColumnView::RemoveAllRows(bool inRefresh) { RemoveRows(GetRowCount(), 1, inRefresh); }

bool LColumnView::IsValidCell(const STableCell& inCell) const {
    return inCell.col == 1 && inCell.row >= 1 && inCell.row <= GetRowCount();
}

void* LColumnView::GetCellData(const STableCell& inCell) const {
    return IsValidCell(inCell) ? mCells[inCell.row - 1] : nullptr;
}

// Does not repaint: a caller whose cells look different afterwards must call RefreshCell.
void LColumnView::SetCellData(const STableCell& inCell, void* inData) {
    if (IsValidCell(inCell)) mCells[inCell.row - 1] = inData;
}

void LColumnView::SelectCell(const STableCell& inCell) {
    // Choosing the selected cell again sends no message, so the second click of a double click
    // does not repeat it.
    if (!IsValidCell(inCell) || inCell == mSelected) return;
    const STableCell old = mSelected;
    mSelected = inCell;
    if (old.row != 0) RefreshCell(old);
    RefreshCell(mSelected);
    SelectionChanged();
}

void LColumnView::UnselectAllCells() {
    if (mSelected.row == 0) return;
    const STableCell old = mSelected;
    mSelected = {};
    RefreshCell(old);
    SelectionChanged();
}

// The row test keeps {0, 0} from counting as selected when there is no selection.
bool LColumnView::CellIsSelected(const STableCell& inCell) const { return mSelected.row != 0 && inCell == mSelected; }

bool LColumnView::GetFirstSelectedCell(STableCell& outCell) const {
    outCell = mSelected;
    return mSelected.row != 0;
}

void LColumnView::SelectionChanged() {
    if (mSelectionMessage != 0) BroadcastMessage(mSelectionMessage, this);
}

void LColumnView::SetRowHeight(SInt16 inHeight) {
    mRowHeight = inHeight;
    AdjustImageToTable();
    Refresh();
}

SPoint32 LColumnView::GetScrollLine() const {
    const SPoint32 line = LView::GetScrollLine();
    return SPoint32{line.h, mRowHeight > 0 ? SInt32(mRowHeight) : line.v};
}

// Reads the frame width and row height, so both must be set before the call; 10 rows of 18 make an
// image 180 high.
void LColumnView::AdjustImageToTable() { ResizeImageTo(mFrameSize.width, SInt32(GetRowCount()) * mRowHeight, false); }

void LColumnView::ResizeFrameBy(SInt16 inWidthDelta, SInt16 inHeightDelta, Boolean inRefresh) {
    LView::ResizeFrameBy(inWidthDelta, inHeightDelta, inRefresh);
    AdjustImageToTable();
}

void LColumnView::GetImageCellBounds(const STableCell& inCell, SInt32& outLeft, SInt32& outTop, SInt32& outRight,
                                     SInt32& outBottom) const {
    outLeft = 0;
    outRight = mImageSize.width;
    outTop = SInt32(inCell.row - 1) * mRowHeight;
    outBottom = outTop + mRowHeight;
}

// Fills outRect even when the answer is false. Only vertical overlap is tested, and a cell that
// merely touches the frame's top or bottom edge counts as outside.
bool LColumnView::GetLocalCellRect(const STableCell& inCell, Rect& outRect) const {
    SInt32 left, top, right, bottom;
    GetImageCellBounds(inCell, left, top, right, bottom);
    Point topLeft, botRight;
    ImageToLocalPoint({left, top}, topLeft);
    ImageToLocalPoint({right, bottom}, botRight);
    outRect = {topLeft.v, topLeft.h, botRight.v, botRight.h};
    Rect frame;
    CalcLocalFrameRect(frame);
    return IsValidCell(inCell) && outRect.bottom > frame.top && outRect.top < frame.bottom;
}

bool LColumnView::GetCellHitBy(const SPoint32& inImagePt, STableCell& outCell) const {
    outCell = {};
    // A zero height would divide by zero, and a small negative v would round to 0 and pass for row
    // 1.
    if (mRowHeight <= 0 || inImagePt.v < 0 || inImagePt.h < 0 || inImagePt.h >= mImageSize.width) return false;
    // With rows 20 high, v = 45 gives 45 / 20 + 1 = row 3.
    const TableIndexT row = TableIndexT(inImagePt.v / mRowHeight) + 1;
    if (row > GetRowCount()) return false;
    outCell = {row, 1};
    return true;
}

void LColumnView::ScrollCellIntoFrame(const STableCell& inCell) {
    if (!IsValidCell(inCell)) return;
    SInt32 left, top, right, bottom;
    GetImageCellBounds(inCell, left, top, right, bottom);
    SPoint32 position;
    GetScrollPosition(position);
    const SInt32 frameHeight = mFrameSize.height;
    // Scrolls no further than needed. With rows 20 high, a frame of 100 and position 0, row 7
    // spans 120 to 140, so the image moves to 40 and the row sits at the bottom edge.
    if (top < position.v) {
        ScrollImageTo(position.h, top, true);
    } else if (bottom > position.v + frameHeight) {
        ScrollImageTo(position.h, std::max<SInt32>(0, bottom - frameHeight), true);
    }
}

void LColumnView::RefreshCell(const STableCell& inCell) {
    Rect cell;
    if (GetLocalCellRect(inCell, cell)) RefreshRect(cell);
}

void LColumnView::DrawSelf() {
    // Must come before the erase, which fills with the background colour.
    ApplyForeAndBackColors();
    Rect frame;
    CalcLocalFrameRect(frame);
    ::EraseRect(&frame);
    for (TableIndexT row = 1; row <= GetRowCount(); ++row) {
        const STableCell cell{row, 1};
        Rect cellRect;
        if (!GetLocalCellRect(cell, cellRect)) continue;
        {
            // Keeps colour and pen changes made by an overriding DrawCell from reaching the
            // highlight and the next rows.
            StColorPenState saved;
            DrawCell(cell, cellRect);
        }
        // The highlight inverts what is already on screen, so it has to follow the cell's own
        // drawing.
        if (CellIsSelected(cell)) {
            if (IsActive()) {
                HiliteCellActively(cell, true);
            } else {
                HiliteCellInactively(cell, true);
            }
        }
    }
}

void LColumnView::ClickSelf(const SMouseDownEvent& inMouseDown) {
    SPoint32 image;
    LocalToImagePoint(inMouseDown.whereLocal, image);
    STableCell cell;
    if (!GetCellHitBy(image, cell)) return;
    // Selecting first means a double-click message arrives with its row already selected. A click
    // that hits no row leaves the selection as it is.
    SelectCell(cell);
    ClickCell(cell, inMouseDown);
}

void LColumnView::ClickCell(const STableCell&, const SMouseDownEvent&) {
    if (GetClickCount() == 2 && mDoubleClickMessage != 0) BroadcastMessage(mDoubleClickMessage, this);
}

Boolean LColumnView::ItemIsAcceptable(DragReference inDragRef, ItemReference inItemRef) {
    FlavorFlags flags = 0;
    // The flags themselves are not used; the call succeeds only if the item has the flavour. The
    // :: is needed because the class's own GetFlavorFlags hides the global one.
    return mDragFlavor != 0 && ::GetFlavorFlags(inDragRef, inItemRef, mDragFlavor, &flags) == noErr;
}

void LColumnView::DrawCell(const STableCell&, const Rect&) {}

void LColumnView::HiliteCellActively(const STableCell& inCell, bool) {
    Rect cell;
    if (!GetLocalCellRect(inCell, cell) || !FocusDraw()) return;
    StColorPenState saved;
    // In highlight mode the inversion exchanges the background colour with the highlight colour,
    // so the background must be the one the cell was erased with.
    ApplyForeAndBackColors();
    ::SetHiliteMode();
    ::InvertRect(&cell);
}

void LColumnView::HiliteCellInactively(const STableCell& inCell, bool) {
    Rect cell;
    if (!GetLocalCellRect(inCell, cell) || !FocusDraw()) return;
    StColorPenState saved;
    ApplyForeAndBackColors();
    // Taking the inset rectangle out of the full one leaves a border one pixel wide, which marks
    // the selection without filling it.
    StNewRgn outline(cell);
    Rect inner = cell;
    ::InsetRect(&inner, 1, 1);
    StNewRgn innerRgn(inner);
    ::DiffRgn(outline, innerRgn, outline);
    ::SetHiliteMode();
    ::InvertRgn(outline);
}

void LColumnView::ApplyForeAndBackColors() {
    // Looked up at each call, so a changed palette takes effect at the next drawing.
    const QPalette palette = QGuiApplication::palette();
    const RGBColor text = QDColor::FromQRgb(palette.color(QPalette::Text).rgb());
    const RGBColor base = QDColor::FromQRgb(palette.color(QPalette::Base).rgb());
    ::RGBForeColor(&text);
    ::RGBBackColor(&base);
}

void LColumnView::ActivateSelf() {
    // The highlight depends on IsActive, so only the selected row changes its look.
    if (mSelected.row != 0) RefreshCell(mSelected);
}

void LColumnView::DeactivateSelf() {
    if (mSelected.row != 0) RefreshCell(mSelected);
}
