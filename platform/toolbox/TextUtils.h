// Text calls of the Toolbox on length-prefixed Mac OS Roman strings.
#pragma once

#include <string>
#include <string_view>

#include "ToolboxTypes.h"

// Compares two length-prefixed strings; caseSensitive false folds letters
// (accented ones too), diacSensitive false also ignores accents.
bool EqualString(ConstStringPtr a, ConstStringPtr b, bool caseSensitive, bool diacSensitive);

// Upper-cases Mac OS Roman letters in place, accented ones too.
void UppercaseText(char* text, SInt32 length);

// Decimal text, with a minus sign for negatives.
void NumToString(SInt32 value, Str255 out);
// The leading integer (after an optional sign); 0 when there is none.
void StringToNum(ConstStringPtr text, SInt32* outValue);

namespace PString {

// The bytes of a length-prefixed string.
std::string_view View(ConstStringPtr p);
std::string ToString(ConstStringPtr p);
// Copies at most 255 bytes of text into out.
void Assign(Str255 out, std::string_view text);
void Copy(Str255 out, ConstStringPtr in);

}  // namespace PString
