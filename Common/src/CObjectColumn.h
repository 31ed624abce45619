// The list of the application's dialogs: one column of rows, each a CColObj
// that the list owns and that draws itself. It adds to the column view
// selection helpers, keys (arrows, Home and End, type-ahead by descriptor,
// an optional delete key), moving the selected row up and down, a focus
// ring that can take in a header above the list, and the row colours of a
// CColorEraseAttachment.
#pragma once

#include <string>
#include <vector>

#include "CColObj.h"
#include "LColumnView.h"
#include "LCommander.h"

class CFocusBorder;
class CListHeaderView;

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

protected:
    virtual bool DoNavigationKey(const EventRecord& inKeyEvent);
    virtual bool DoTypeSelection(const EventRecord& inKeyEvent);
    void ClickSelf(const SMouseDownEvent& inMouseDown) override;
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
};
