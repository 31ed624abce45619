// The one table between flavours and the MIME types they travel as, shared by
// the clipboard and drags: 'TEXT' is text/plain (converted between Mac OS
// Roman and UTF-8 where it crosses), 'PICT' image/x-pict, the program's page
// stream 'Tvox' application/x-<key>-tvox; other flavours of ours travel as
// application/x-<key>-flavor-<hex code>.
#pragma once

#include <string>

#include "ToolboxTypes.h"

namespace UScrap {
// The MIME type a flavour travels as, and back (0 when none maps).
std::string MimeTypeOf(OSType inType);
OSType FlavorOf(const std::string& inMimeType);
// Whether the flavour is one of the table's own rows.
bool IsTableFlavor(OSType inType);
}  // namespace UScrap
