// The general classic utilities: scroll bars whose values run beyond 16
// bits, date and tabbed-text helpers, and handle helpers.
#pragma once

#include <string>

#include "Handle.h"
#include "ToolboxTypes.h"

// A long-valued scroll bar: the control runs from 0 to 10000 and shows where
// the long value lies between its minimum and maximum.
struct LongControlInfo {
    SInt32 value = 0;
    SInt32 maximum = 0;
    SInt32 minimum = 0;
};
struct LongScrollbar {
    Rect rect{0, 0, 0, 0};
    SInt16 controlValue = 0;
    SInt16 controlMax = 0;
    bool visible = false;
    LongControlInfo info;
};
using LongControlHandle = LongScrollbar*;

LongControlHandle NewLongScrollbar(const Rect& inRect, bool inVisible, SInt32 inValue, SInt32 inMinimum,
                                   SInt32 inMaximum);
// After the user moved the control to a new control value.
void LongTrackControl(LongControlHandle control, SInt16 inNewControlValue);
SInt32 LongGetCtlValue(LongControlHandle control);
void LongSetCtlValue(LongControlHandle control, SInt32 inValue);
SInt32 LongGetCtlMax(LongControlHandle control);
void LongSetCtlMax(LongControlHandle control, SInt32 inMaximum);
SInt32 LongGetCtlMin(LongControlHandle control);
void LongSetCtlMin(LongControlHandle control, SInt32 inMinimum);
void DisposeLongControl(LongControlHandle control);

// A date ending in the year ("1/2/3") with its year in four digits ("1/2/2003"), in place.
void ConvertTo4CharacterYear(Str255 ioDate);
// Every run of spaces, non-breaking spaces and tabs becomes one tab.
void ConvertToTabbedString(Str255 ioText);
// A tab and the value with that many decimals, or "xxxx" when it is not known.
void AppendValueString(std::string& ioText, double inValue, bool inKnown, int inDecimals);
void SetFixedWidthSpaces(std::string& ioText);

void __ForgetHandle(Handle* ioHandle);
OSErr HCopy(Handle handle, ConstStringPtr text);
OSErr Hcopy(Handle handle, const char* text);
void StToHand(ConstStringPtr text, Handle handle);
OSErr HCat(Handle handle, ConstStringPtr text);
OSErr Hcat(Handle handle, const char* text);
OSErr HAppend(Handle handle, const void* bytes, SInt32 length);
OSErr HandleMove(Handle source, SInt32 sourceOffset, Handle destination, SInt32 destinationOffset, SInt32 length);
// Up to 255 bytes of the handle, trailing zero bytes dropped.
void HandToSt(Handle handle, Str255 outText);
void Clear(void* bytes, SInt32 count);
