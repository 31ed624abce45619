// An object column list of plain texts, set and searched by text; rows drag as 'TEXT'.
#pragma once

#include <string>
#include <vector>

#include "CObjectColumn.h"

class CColObjString : public CColObj {
public:
    explicit CColObjString(std::string inString) : mString(std::move(inString)) {}
    std::string GetDescriptor() const override { return mString; }

private:
    std::string mString;
};

class CTextColumn : public CObjectColumn {
public:
    static constexpr ClassIDT class_ID = FourCC("TxCo");
    explicit CTextColumn(LStream* inStream);

    // Replaces the rows by the texts, in their order; then selects the first row equal to
    // inSelected (nothing when it is empty or no row has it).
    void SetList(const std::vector<std::string>& inTexts, const std::string& inSelected);
    // The same from an array of C strings ended by a null pointer, which is sorted in place first.
    void SetList(char** inTexts, const std::string& inSelected);
    void AppendList(const std::string& inText);
    // Row 0: the selected row; "" without such a row.
    std::string ExtractString(int inRow) const;
    bool HasString(const std::string& inText) const;
    bool SelectString(const std::string& inText);

    // A row of the dropped text, up to its first zero byte; nullptr for a text too long for a row.
    CColObj* CreateObjectFromDrag(DragReference inDragRef, ItemReference inItemRef, FlavorType inFlavor) override;
    // The row's text, without a terminating zero or a length.
    void FlattenObjectForDrag(CColObj* inObj, DragReference inDragRef, ItemReference inItemRef) override;
};

int ListCompareFn(const void* inA, const void* inB);
