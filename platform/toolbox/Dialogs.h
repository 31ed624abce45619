// A small Dialog Manager: a dialog is a list of items numbered from 1, each
// with its kind, rectangle, control value, text and drawing routine. It holds
// what the system appends to dialogs it does not draw itself (the page choice
// of the print dialog); whoever shows the dialog reads the items back after
// every hit.
#pragma once

#include <string>
#include <vector>

#include "ToolboxTypes.h"

struct DialogRecord;
using DialogRef = DialogRecord*;
using UserItemProcPtr = void (*)(DialogRef dialog, SInt16 item);
using UserItemUPP = UserItemProcPtr;

// Item kinds; itemDisable is added to a kind that takes no clicks.
enum : SInt16 {
    userItem = 0,
    ctrlItem = 4,
    btnCtrl = 0,
    chkCtrl = 1,
    radCtrl = 2,
    statText = 8,
    editText = 16,
    itemDisable = 128,
};

struct DialogItem {
    SInt16 type = userItem;
    Rect rect{0, 0, 0, 0};
    std::string text;   // Mac OS Roman: a control's title, a static text
    SInt16 value = 0;   // a control's value
    SInt16 hilite = 0;  // 0 active, 255 inactive
    UserItemUPP drawProc = nullptr;
};

struct DialogRecord {
    std::vector<DialogItem> items;
    void* refCon = nullptr;
};

// How AppendDITL places the new items: below the existing ones.
enum : SInt16 { appendDITLBottom = 2 };

SInt16 CountDITL(DialogRef dialog);
// Appends the items, moved below the lowest existing item when asked; numbered after the existing ones.
void AppendDITL(DialogRef dialog, const std::vector<DialogItem>& items, SInt16 method);
// The item, or nullptr for a number outside the dialog.
DialogItem* GetDialogItemRecord(DialogRef dialog, SInt16 item);
// GetDialogItem and SetDialogItem with the argument order their callers use; the handle is the item record.
void GetDialogItem(DialogRef dialog, SInt16 item, SInt16* outType, DialogItem** outHandle, Rect* outRect);
void SetDialogItem(DialogRef dialog, SInt16 item, SInt16 type, UserItemUPP proc, const Rect* rect);
SInt16 GetControlValue(const DialogItem* control);
void SetControlValue(DialogItem* control, SInt16 value);
void HiliteControl(DialogItem* control, SInt16 hilite);
void ShowDialogItem(DialogRef dialog, SInt16 item);
void HideDialogItem(DialogRef dialog, SInt16 item);
