/*
 * Keeps plain texts as CColObjString rows that can be set, looked up and dragged. Lookups wrap the
 * wanted text in a temporary row object and leave the comparison to the base list. For drags, one
 * method writes a row's bare text under the list's flavour and its counterpart turns such bytes
 * back into a row.
 */
#include "CTextColumn.h"

#include <cstdlib>
#include <cstring>

CTextColumn::CTextColumn(LStream* inStream) : CObjectColumn(inStream) { SetDragFlavor(FourCC("TEXT")); }

void CTextColumn::SetList(const std::vector<std::string>& inTexts, const std::string& inSelected) {
    ClearList();
    for (const std::string& text : inTexts) AppendObjList(new CColObjString(text), true);
    if (!inSelected.empty()) {
        const CColObjString wanted(inSelected);
        SelectObj(&wanted);
    }
}

// qsort passes pointers to the array's elements, which are char pointers themselves, hence the
// extra dereference.
int ListCompareFn(const void* inA, const void* inB) {
    return std::strcmp(*static_cast<char* const*>(inA), *static_cast<char* const*>(inB));
}

// A null array counts as empty and just clears the list.
void CTextColumn::SetList(char** inTexts, const std::string& inSelected) {
    std::size_t count = 0;
    while (inTexts != nullptr && inTexts[count] != nullptr) ++count;
    if (count > 0) std::qsort(inTexts, count, sizeof(char*), ListCompareFn);
    SetList(std::vector<std::string>(inTexts, inTexts + count), inSelected);
}

void CTextColumn::AppendList(const std::string& inText) { AppendObjList(new CColObjString(inText), true); }

std::string CTextColumn::ExtractString(int inRow) const {
    const CColObj* obj = GetColumnObject(inRow);
    return obj != nullptr ? obj->GetDescriptor() : std::string();
}

bool CTextColumn::HasString(const std::string& inText) const {
    const CColObjString wanted(inText);
    return HasObj(&wanted);
}

bool CTextColumn::SelectString(const std::string& inText) {
    const CColObjString wanted(inText);
    return SelectObj(&wanted);
}

CColObj* CTextColumn::CreateObjectFromDrag(DragReference inDragRef, ItemReference inItemRef, FlavorType inFlavor) {
    // Another program's text can be any size; a row holds a short one.
    constexpr Size kLongestRowText = 64 * 1024;
    Size size = 0;
    // The size is checked before the buffer is allocated: 65536 bytes still pass, 65537 do not.
    if (::GetFlavorDataSize(inDragRef, inItemRef, inFlavor, &size) != noErr || size < 0 || size > kLongestRowText) {
        return nullptr;
    }
    std::string text(std::size_t(size), '\0');
    if (::GetFlavorData(inDragRef, inItemRef, inFlavor, text.data(), &size, 0) != noErr) return nullptr;
    // Trims the buffer to the size reported by the second call. If the text has no zero byte, find
    // gives npos and substr keeps all of it.
    text.resize(std::size_t(size));
    return new CColObjString(text.substr(0, text.find('\0')));
}

void CTextColumn::FlattenObjectForDrag(CColObj* inObj, DragReference inDragRef, ItemReference inItemRef) {
    if (inObj == nullptr) return;
    const std::string text = inObj->GetDescriptor();
    ::AddDragItemFlavor(inDragRef, inItemRef, GetDragFlavor(), text.data(), Size(text.size()), GetOurFlavorFlags());
}
