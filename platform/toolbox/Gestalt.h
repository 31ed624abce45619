// System facts by selector, from a table: this system answers as a recent
// one ('sysv' 0x1049) with the Appearance and Drag Managers present. Tests
// change entries to follow the older-system paths.
#pragma once

#include "ToolboxTypes.h"

constexpr OSType gestaltSystemVersion = FourCC("sysv");
constexpr OSType gestaltWindowMgrAttr = FourCC("wind");
constexpr OSType gestaltDragMgrAttr = FourCC("drag");
constexpr OSType gestaltAppearanceAttr = FourCC("appr");

// gestaltUndefSelectorErr for a selector the table does not hold.
constexpr OSErr gestaltUndefSelectorErr = -5551;
OSErr Gestalt(OSType selector, SInt32* response);

// Sets (or adds) an entry; answers the previous value (0 when there was none).
SInt32 SetGestaltValue(OSType selector, SInt32 value);
// Back to the built-in table.
void ResetGestaltTable();
