// The classic dialog-item helpers: items by number, their controls, texts and
// numbers, user items drawn as lines and frames, radio groups switched by
// hand, rectangles centred in others, and a progress bar drawn in a dialog.
// The print dialog's page choice and the page renderer are their users.
#pragma once

#include <string>

#include "Dialogs.h"
#include "Handle.h"
#include "QuickDraw.h"

void LoadSeg_DialogUtilities();

DialogItem* DHGetItem(DialogRef dialog, SInt16 item);
void DHAbleItem(DialogRef dialog, SInt16 item, bool enable, bool invalidate);
void DHHideShow(DialogRef dialog, SInt16 item, bool show);
void DHGetRect(DialogRef dialog, SInt16 item, Rect* outRect);
void DHSetRect(DialogRef dialog, SInt16 item, const Rect* inRect);
void DHGetText(DialogRef dialog, SInt16 item, Str255 outText);
void DHSetText(DialogRef dialog, SInt16 item, ConstStringPtr inText);
void DHGetCText(DialogRef dialog, SInt16 item, char* outText, std::size_t inCapacity);
void DHSetCText(DialogRef dialog, SInt16 item, const char* inText);
void DHSetOSType(DialogRef dialog, SInt16 item, OSType inType);
OSType DHGetOSType(DialogRef dialog, SInt16 item);
void DHSetNumber(DialogRef dialog, SInt16 item, SInt32 inValue);
SInt32 DHGetNumber(DialogRef dialog, SInt16 item);
// The text formatted with the printf format, spaces made non-breaking.
void DHSetF(DialogRef dialog, SInt16 item, const char* inFormat, double inValue);
void DHSetFP(DialogRef dialog, SInt16 item, const char* inFormat, const double* inValue);
double DHGetF(DialogRef dialog, SInt16 item);
void DHGetFP(DialogRef dialog, SInt16 item, double* outValue);
void DHEnableControl(DialogRef dialog, SInt16 item, bool enable);
SInt16 DHGetValue(DialogRef dialog, SInt16 item);
void DHSetValue(DialogRef dialog, SInt16 item, SInt16 inValue);
void DHSetCtlTitle(DialogRef dialog, SInt16 item, ConstStringPtr inTitle);
void DHInvalItem(DialogRef dialog, SInt16 item);
void DHSetUserRoutine(DialogRef dialog, SInt16 item, UserItemUPP inProc);
void DHSetUserRoutineDisabled(DialogRef dialog, SInt16 item, UserItemUPP inProc);
void DHSetUserLine(DialogRef dialog, SInt16 item, bool inGray);
void DHSetUserFrame(DialogRef dialog, SInt16 item, bool inGray);
// Moves the radio group's choice from *ioCurrent to inItem; false when it is there already.
bool DHRadioSwitch(DialogRef dialog, SInt16 inItem, SInt16* ioCurrent);
// Copies the item's text when shorter than inMaxLength and (unless allowed) not empty; else *outBadItem = item.
bool DHReadTextField(DialogRef dialog, SInt16 item, char* outText, std::size_t inMaxLength, SInt16* outBadItem,
                     bool inAllowEmpty);

// The user items' drawing routines, in the current port within the item's rectangle.
void DHLineRoutine(DialogRef dialog, SInt16 item);
void DHGrayLineRoutine(DialogRef dialog, SInt16 item);
void DHFrameRoutine(DialogRef dialog, SInt16 item);
void DHGrayFrameRoutine(DialogRef dialog, SInt16 item);

// Moves r so that it is centred in frame (halves truncated toward zero).
void CenterRect(Rect* r, const Rect* frame);

// The dialog progress bar.
struct ProgRec {
    SInt32 minimum = 0;
    SInt32 maximum = 10;
    SInt32 value = 0;
    SInt32 increment = 1;
    Rect itemRect{0, 0, 0, 0};
    Rect barRect{0, 0, 0, 0};  // the item rectangle inset by 1
    DialogRef dialog = nullptr;
    bool ownsDialog = false;
};
using ProgHandle = ProgRec*;  // made by ProgressItemInit, freed by ProgressHalt

ProgHandle ProgressItemInit(DialogRef dialog, SInt16 item);
// The filled part of the bar: its right is cut to the fraction done.
void CalcProgress(ProgHandle record, Rect* ioBar);
void DrawProgress(ProgHandle record, bool inErase);
void ProgressSet(ProgHandle record, SInt32 inValue);
void ProgressIncrement(ProgHandle record);
void ProgressComplete(ProgHandle record);
void ProgressReset(ProgHandle record, SInt32 inIncrement, SInt32 inValue, SInt32 inMinimum, SInt32 inMaximum);
void ProgressHalt(ProgHandle record);
