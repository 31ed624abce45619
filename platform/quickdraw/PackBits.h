// PackBits run-length coding of one row of bytes, as pictures store pixel rows.
#pragma once

#include <vector>

#include "PictBytes.h"

namespace PackBits {
// Appends the packed form of `count` bytes to `out`.
void Pack(const UInt8* data, size_t count, std::vector<UInt8>& out);
// Unpacks exactly `count` bytes from `packed` (`packedSize` bytes) into `out`;
// throws PictFormatError when the data is short or runs past `count`.
void Unpack(const UInt8* packed, size_t packedSize, UInt8* out, size_t count);
}  // namespace PackBits
