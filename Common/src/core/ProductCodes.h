// The four-character codes by which the system knows its own files and data:
// the creator of every file it writes, the type (and file-name extension) of
// its documents, and the flavour of its pages on the clipboard and in drags.
#pragma once

#include "ToolboxTypes.h"

constexpr OSType kCorvaneCreator = FourCC("Tvox");
constexpr OSType kCorvaneDocType = FourCC("tvFL");
constexpr const char* kCorvaneDocExtension = "tvfl";  // as the desktop's MIME type knows documents
// A flattened run of pages, the page stream; its MIME type is the platform flavour table's.
constexpr OSType kCorvanePagesFlavor = FourCC("Tvox");
