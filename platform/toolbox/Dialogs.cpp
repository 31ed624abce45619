/*
 * Keeps a dialog's items in a vector and edits them by their number, which is the index plus one.
 * GetDialogItemRecord does the range check for the functions that take an item number, so a bad
 * number changes nothing. Nothing is drawn here: showing, hiding and hiliting only change fields
 * of the record.
 */
#include "Dialogs.h"

#include <algorithm>

namespace {

// Added to left and right to hide an item; a left edge at or beyond it is what marks an item as
// hidden.
constexpr SInt16 kHiddenOffset = 16384;

}  // namespace

SInt16 CountDITL(DialogRef dialog) { return dialog == nullptr ? 0 : SInt16(dialog->items.size()); }

void AppendDITL(DialogRef dialog, const std::vector<DialogItem>& items, SInt16 method) {
    if (dialog == nullptr) return;
    // Stays 0 for an empty dialog or another method, so the items keep their own coordinates. With
    // a lowest bottom of 40, an item from 5 to 20 lands at 45 to 60.
    SInt16 below = 0;
    if (method == appendDITLBottom) {
        for (const DialogItem& item : dialog->items) below = std::max(below, item.rect.bottom);
    }
    for (DialogItem item : items) {
        item.rect.top = SInt16(item.rect.top + below);
        item.rect.bottom = SInt16(item.rect.bottom + below);
        dialog->items.push_back(std::move(item));
    }
}

DialogItem* GetDialogItemRecord(DialogRef dialog, SInt16 item) {
    if (dialog == nullptr || item < 1 || item > CountDITL(dialog)) return nullptr;
    // Points into the vector, so a later AppendDITL may leave it dangling; fetch it again after
    // appending.
    return &dialog->items[std::size_t(item - 1)];
}

void GetDialogItem(DialogRef dialog, SInt16 item, SInt16* outType, DialogItem** outHandle, Rect* outRect) {
    DialogItem* record = GetDialogItemRecord(dialog, item);
    if (outType != nullptr) *outType = record != nullptr ? record->type : SInt16(0);
    if (outHandle != nullptr) *outHandle = record;
    if (outRect != nullptr) *outRect = record != nullptr ? record->rect : Rect{0, 0, 0, 0};
}

void SetDialogItem(DialogRef dialog, SInt16 item, SInt16 type, UserItemUPP proc, const Rect* rect) {
    DialogItem* record = GetDialogItemRecord(dialog, item);
    if (record == nullptr) return;
    record->type = type;
    record->drawProc = proc;
    if (rect != nullptr) record->rect = *rect;
}

SInt16 GetControlValue(const DialogItem* control) { return control != nullptr ? control->value : SInt16(0); }

void SetControlValue(DialogItem* control, SInt16 value) {
    if (control == nullptr) return;
    control->value = value;
}

void HiliteControl(DialogItem* control, SInt16 hilite) {
    if (control != nullptr) control->hilite = hilite;
}

void ShowDialogItem(DialogRef dialog, SInt16 item) {
    DialogItem* record = GetDialogItemRecord(dialog, item);
    // An item that is not hidden stays put, so a repeated call does not shift it twice.
    if (record == nullptr || record->rect.left < kHiddenOffset) return;
    record->rect.left = SInt16(record->rect.left - kHiddenOffset);
    record->rect.right = SInt16(record->rect.right - kHiddenOffset);
}

void HideDialogItem(DialogRef dialog, SInt16 item) {
    DialogItem* record = GetDialogItemRecord(dialog, item);
    // A left edge of 20 becomes 16404, and ShowDialogItem brings it back to 20. The width is kept,
    // as both edges move alike.
    if (record == nullptr || record->rect.left >= kHiddenOffset) return;
    record->rect.left = SInt16(record->rect.left + kHiddenOffset);
    record->rect.right = SInt16(record->rect.right + kHiddenOffset);
}
