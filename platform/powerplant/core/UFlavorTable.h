// The one table between flavours and the MIME types they travel as, shared by
// the clipboard and drags: 'TEXT' is text/plain (converted between Mac OS
// Roman and UTF-8 where it crosses), 'PICT' image/x-pict, each flavour the
// program's identity names as its own application/x-<key>-<suffix>; other
// flavours of the program travel as application/x-<key>-flavor-<hex code>.
#pragma once

#include <string>

#include "ToolboxTypes.h"

constexpr OSType kScrapFlavorTypeText = FourCC("TEXT");
constexpr OSType kScrapFlavorTypePicture = FourCC("PICT");

namespace UScrap {
// The MIME type a flavour travels as, and back (0 when none maps).
std::string MimeTypeOf(OSType inType);
OSType FlavorOf(const std::string& inMimeType);
// Whether the flavour is one of the table's own rows or of the program's own flavours.
bool IsTableFlavor(OSType inType);
}  // namespace UScrap
