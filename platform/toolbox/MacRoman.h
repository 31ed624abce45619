// Mac OS Roman, the byte encoding of every text the system stores (streams,
// files, resources, titles). Conversion to UTF-8 happens only where text meets
// Qt or the file system's names.
#pragma once

#include <string>
#include <string_view>

#include "ToolboxTypes.h"

namespace MacRoman {

// The ellipsis that truncated texts end or break with, and the non-breaking space.
constexpr UInt8 kEllipsis = 0xC9;
constexpr UInt8 kNonBreakingSpace = 0xCA;

char32_t ToUnicode(UInt8 byte);
// False when the character has no Mac OS Roman byte.
bool FromUnicode(char32_t c, UInt8& outByte);

std::string ToUtf8(std::string_view bytes);
// Characters without a Mac OS Roman byte (and malformed UTF-8) become '?'.
std::string FromUtf8(std::string_view utf8);

// Upper case of one byte, accented letters included (the system script's rule).
UInt8 ToUpper(UInt8 byte);

}  // namespace MacRoman
