// The list of the application's dialogs: one column of rows, each a CColObj
// that the list owns and that draws itself. It adds to the column view
// selection helpers, keys (arrows, Home and End, type-ahead by descriptor,
// an optional delete key), moving the selected row up and down, a focus
// ring that can take in a header above the list, the row colours of a
// CColorEraseAttachment, and dragging rows: within the list to reorder them,
// between lists to copy or move them, out to be removed. The drag flags are
// off until a subclass sets them.
#pragma once

#include <string>
#include <vector>

#include "CColObj.h"
#include "LColumnView.h"
#include "LCommander.h"
#include "LDragTask.h"

class CFocusBorder;
class CListHeaderView;

// The drag of one row; a list that takes the row as a move marks it moved out.
class CObjectColumnDragTask : public LDragTask {
public:
    using LDragTask::LDragTask;
    bool mMovedOut = false;
};

// The flavours every row drag carries inside this process: the sending list's
// pane id and its drag task.
constexpr FlavorType kRowDragPaneFlavor = FourCC("Pane");
constexpr FlavorType kRowDragTaskFlavor = FourCC("DTsk");

class CObjectColumn : public LColumnView, public LCommander {
public:
    static constexpr ClassIDT class_ID = FourCC("ObCo");
    // The column view's data, then the text traits of the rows (16 bits).
    explicit CObjectColumn(LStream* inStream);
    ~CObjectColumn() override;  // deletes every row object

    ResIDT GetTextTraitsID() const { return mTextTraitsID; }

    // Rows.
    virtual TableIndexT GetCount() const { return GetRowCount(); }
    TableIndexT size() const { return GetCount(); }
    bool IsEmpty() const { return GetCount() == 0; }
    TableIndexT SelectionIndex() const;  // 0 without a selection
    bool HasSelection() const;
    // Row 0: the selected row's object.
    CColObj* GetColumnObject(int inRow) const;
    CColObj* GetSelectedColumnObject() const { return GetColumnObject(0); }
    CColObj* GetObj(TableIndexT inRow) const { return GetObj(STableCell{inRow, 1}); }
    CColObj* GetObj(const STableCell& inCell) const;
    void SetObj(CColObj* inObj, const STableCell& inCell);  // the old object is not deleted
    // The first row whose object IsEqual to inObj; outCell may be nil.
    bool FindObj(const CColObj* inObj, STableCell* outCell) const;
    bool HasObj(const CColObj* inObj) const { return FindObj(inObj, nullptr); }
    void SelectFirst();
    bool SelectObj(const CColObj* inObj);

    // Changing the rows; the list takes every object handed to it.
    virtual void AppendObjList(CColObj* inObj, bool inDeselect);
    void SetObjList(const std::vector<CColObj*>& inObjects);
    void DeleteObj(const STableCell& inCell, bool inRemoveRow);
    void DeleteObj(TableIndexT inRow, bool inRemoveRow) { DeleteObj(STableCell{inRow, 1}, inRemoveRow); }
    void ClearList();
    void DeleteSelection();
    bool SelectionCanMoveUp() const;
    bool SelectionCanMoveDown() const;
    void MoveSelectionUp();
    void MoveSelectionDown();

    // Hooks for subclasses.
    virtual void ChangedList() {}
    virtual void RejectDuplicate() {}
    virtual bool AllowAppend(CColObj*) { return true; }
    virtual bool AllowTrashDrag() { return mAllowTrashDrag; }
    // A row object made from a dropped item's data of the list's flavour; nullptr here.
    virtual CColObj* CreateObjectFromDrag(DragReference inDragRef, ItemReference inItemRef, FlavorType inFlavor);
    // Adds the row's data in the list's flavour to the drag item; nothing here.
    virtual void FlattenObjectForDrag(CColObj* inObj, DragReference inDragRef, ItemReference inItemRef);

    // Dragging rows.
    virtual void SetDragFlavor(FlavorType inFlavor);
    virtual FlavorType GetDragFlavor() const { return LColumnView::GetDragFlavor(); }
    virtual void SetOurFlavorFlags(FlavorFlags inFlags) { SetFlavorFlags(inFlags); }
    virtual FlavorFlags GetOurFlavorFlags() const { return GetFlavorFlags(); }
    // The row a drop would go after (0: the top); false when the mouse is over no row,
    // which gives the last row.
    bool GetDragInsertLocation(DragReference inDragRef, TableIndexT* outAfterRow);
    TableIndexT GetDropRow() const { return mDropRow; }
    void HiliteDropArea(DragReference inDragRef) override;
    void UnhiliteDropArea(DragReference inDragRef) override;
    void EnterDropArea(DragReference inDragRef, Boolean inDragHasLeftSender) override;
    void InsideDropArea(DragReference inDragRef) override;
    void ReceiveDragItem(DragReference inDragRef, DragAttributes inDragAttrs, ItemReference inItemRef,
                         Rect& ioItemBounds) override;
    static void GrabSound();
    static void DropSound();

    // The focus ring and the header whose columns lay out the rows.
    CFocusBorder* GetFocusBox();
    void IncludeInFocus(LPane* inPane);
    void SetListHeader(CListHeaderView* inHeader);
    CListHeaderView* GetListHeader() const { return mListHeader; }

    bool ObeyCommand(CommandT inCommand, void* ioParam) override;
    bool HandleKeyPress(const EventRecord& inKeyEvent) override;
    void ResizeFrameBy(SInt16 inWidthDelta, SInt16 inHeightDelta, Boolean inRefresh) override;
    void MoveBy(SInt32 inHorizDelta, SInt32 inVertDelta, Boolean inRefresh) override;
    void FinishCreateSelf() override;

    bool mAllowDuplicates = true;
    bool mTypeSelection = true;
    bool mDeselectOnDeactivate = false;
    bool mDeleteKeyDeletes = false;
    bool mTakeFromOthers = false;    // a row taken from another list is marked moved out there
    bool mAllowTrashDrag = false;    // a row dragged out as a move (or to the trash) leaves the list
    bool mAcceptFromOthers = false;  // rows of the list's flavour from other lists are taken
    bool mAllowReorder = false;      // rows can be dragged to another place in the list

protected:
    virtual bool DoNavigationKey(const EventRecord& inKeyEvent);
    virtual bool DoTypeSelection(const EventRecord& inKeyEvent);
    void ClickSelf(const SMouseDownEvent& inMouseDown) override;
    void ClickCell(const STableCell& inCell, const SMouseDownEvent& inMouseDown) override;
    void DrawCell(const STableCell& inCell, const Rect& inLocalRect) override;
    void ApplyForeAndBackColors() override;
    void ShowSelf() override;
    void BeTarget() override;
    void DontBeTarget() override;

private:
    CFocusBorder* MakeFocusBox();
    LPane* FramedPane();
    Rect RingRect();
    void InsertObj(CColObj* inObj, TableIndexT inAfterRow);
    void SelectAndScroll(const STableCell& inCell);
    // False, with the object deleted, for a duplicate the list refuses or one AllowAppend refuses.
    bool Admits(CColObj* inObj);
    void DragRow(const STableCell& inCell, const SMouseDownEvent& inMouseDown);
    void ReorderTo(TableIndexT inAfterRow);
    void TakeDroppedObject(CColObj* inObj, TableIndexT inAfterRow);

    ResIDT mTextTraitsID = 0;
    CFocusBorder* mFocusBox = nullptr;
    LView* mFocusSuperView = nullptr;
    Rect mFocusRect{};
    std::string mTypeAhead;
    UInt32 mTypeAheadEnd = 0;
    CListHeaderView* mListHeader = nullptr;
    bool mUseEraseColors = false;
    RGBColor mForeColor{0, 0, 0};
    RGBColor mBackColor{0xFFFF, 0xFFFF, 0xFFFF};
    bool mClickWasDrag = false;
    TableIndexT mDropRow = 0xFFFFFFFF;
    Rect mDropRect{};
};
