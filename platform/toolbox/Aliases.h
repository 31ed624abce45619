// Persistent file references in the slot where documents keep them. Our own
// record: magic 'CVal', a 16-bit version, the item's device and inode and its
// absolute path (UTF-8). Resolving tries the path first, then looks in the
// recorded folder for the same device and inode (the item was renamed).
// Records of any other maker do not resolve.
#pragma once

#include "Files.h"
#include "Handle.h"

using AliasHandle = Handle;

// fromFile (relative aliases) is not supported and must be nullptr.
// fnfErr when the target does not exist.
OSErr NewAlias(const FSSpec* fromFile, const FSSpec* target, AliasHandle* outAlias);
// wasChanged becomes true when the item was found under another name.
// fnfErr when it cannot be found, paramErr for a record that is not ours.
OSErr ResolveAlias(const FSSpec* fromFile, AliasHandle alias, FSSpec* outTarget, bool* wasChanged);
