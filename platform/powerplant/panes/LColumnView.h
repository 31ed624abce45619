// A table of one column whose cells each hold one pointer, drawn row by row
// in the view's image: the row height is fixed, so row r (from 1) lies
// between (r - 1) and r row heights down the image. At most one cell is
// selected; a click selects the row under the mouse. A change of the
// selection broadcasts the selection message with the view as parameter,
// and a double click the double-click message.
#pragma once

#include <vector>

#include "LBroadcaster.h"
#include "LDragAndDrop.h"
#include "LView.h"

using TableIndexT = UInt32;

struct STableCell {
    TableIndexT row = 0;
    TableIndexT col = 0;
    friend bool operator==(const STableCell&, const STableCell&) = default;
};

class LColumnView : public LView, public LBroadcaster, public LDragAndDrop {
public:
    // View data, then row height (16 bits; 0: the font's), selection message and double-click message.
    explicit LColumnView(LStream* inStream);
    LColumnView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo, SInt16 inRowHeight,
                MessageT inSelectionMessage, MessageT inDoubleClickMessage);

    // Rows and their pointers.
    void GetTableSize(TableIndexT& outRows, TableIndexT& outCols) const;
    TableIndexT GetRowCount() const { return TableIndexT(mCells.size()); }
    // Inserts inCount rows holding inData after inAfterRow (0: at the top; past the end: at the end).
    virtual void InsertRows(UInt32 inCount, TableIndexT inAfterRow, void* inData, bool inRefresh);
    virtual void RemoveRows(UInt32 inCount, TableIndexT inFromRow, bool inRefresh);
    void RemoveAllRows(bool inRefresh);
    void* GetCellData(const STableCell& inCell) const;  // nullptr outside the table
    void SetCellData(const STableCell& inCell, void* inData);
    bool IsValidCell(const STableCell& inCell) const;

    // Selection.
    virtual void SelectCell(const STableCell& inCell);
    virtual void UnselectAllCells();
    bool CellIsSelected(const STableCell& inCell) const;
    // The selected cell, {0, 0} without one; answers whether there is one.
    bool GetFirstSelectedCell(STableCell& outCell) const;
    STableCell GetFirstSelectedCell() const { return mSelected; }
    virtual void SelectionChanged();
    MessageT GetSelectionMessage() const { return mSelectionMessage; }
    void SetSelectionMessage(MessageT inMessage) { mSelectionMessage = inMessage; }
    MessageT GetDoubleClickMessage() const { return mDoubleClickMessage; }
    void SetDoubleClickMessage(MessageT inMessage) { mDoubleClickMessage = inMessage; }

    // Geometry.
    SInt16 GetRowHeight() const { return mRowHeight; }
    void SetRowHeight(SInt16 inHeight);
    // A line is a row.
    SPoint32 GetScrollLine() const override;
    void GetImageCellBounds(const STableCell& inCell, SInt32& outLeft, SInt32& outTop, SInt32& outRight,
                            SInt32& outBottom) const;
    // The cell's rectangle in local coordinates; false when none of it is in the frame.
    bool GetLocalCellRect(const STableCell& inCell, Rect& outRect) const;
    // The cell at an image point; false between or below the rows.
    bool GetCellHitBy(const SPoint32& inImagePt, STableCell& outCell) const;
    void ScrollCellIntoFrame(const STableCell& inCell);
    void RefreshCell(const STableCell& inCell);

    // Drag flavour of the rows (0: rows cannot be dragged) and its flags; a drag item
    // carrying the flavour is acceptable.
    void SetDragFlavor(FlavorType inFlavor) { mDragFlavor = inFlavor; }
    FlavorType GetDragFlavor() const { return mDragFlavor; }
    void SetFlavorFlags(FlavorFlags inFlags) { mFlavorFlags = inFlags; }
    FlavorFlags GetFlavorFlags() const { return mFlavorFlags; }
    Boolean ItemIsAcceptable(DragReference inDragRef, ItemReference inItemRef) override;

    void DrawSelf() override;
    void ResizeFrameBy(SInt16 inWidthDelta, SInt16 inHeightDelta, Boolean inRefresh) override;

protected:
    void ClickSelf(const SMouseDownEvent& inMouseDown) override;
    // The click on a cell, after it was selected.
    virtual void ClickCell(const STableCell& inCell, const SMouseDownEvent& inMouseDown);
    virtual void DrawCell(const STableCell& inCell, const Rect& inLocalRect);
    // The selection of an active and of an inactive table.
    virtual void HiliteCellActively(const STableCell& inCell, bool inHilite);
    virtual void HiliteCellInactively(const STableCell& inCell, bool inHilite);
    // The palette's text and base colours.
    virtual void ApplyForeAndBackColors();
    void ActivateSelf() override;
    void DeactivateSelf() override;
    void AdjustImageToTable();

    std::vector<void*> mCells;
    STableCell mSelected;
    SInt16 mRowHeight = 0;
    MessageT mSelectionMessage = 0;
    MessageT mDoubleClickMessage = 0;
    FlavorType mDragFlavor = 0;
    FlavorFlags mFlavorFlags = 0;
};
