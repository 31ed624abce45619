// Message and action texts by number: an id whose upper 16 bits, read as
// signed, are positive names an item of that string list (the lower 16 bits
// are the index); any other id names a one-string resource of the given type
// ('Estr' errors, 'Eact' actions) by its lower 16 bits read as signed.
#pragma once

#include "ToolboxTypes.h"

constexpr ResType kErrorTextType = FourCC("Estr");
constexpr ResType kActionTextType = FourCC("Eact");

// A missing list item gives the empty text; a missing resource leaves out as
// it was (callers empty it first). Answers whether out is not empty.
bool GetResString(Str255 out, SInt32 id, OSType type);
