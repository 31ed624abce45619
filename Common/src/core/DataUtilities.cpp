/*
 * Converts raw bytes in place or into text. Both swap functions share ReverseFields, which walks
 * the layout text and the data side by side. The hexadecimal functions are each other's inverse
 * for well-formed text of 2n digits.
 */
#include "DataUtilities.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "LException.h"

namespace {

// Size 0 marks an unknown letter, which makes the caller pass over it without moving.
size_t FieldSize(char letter) {
    switch (letter) {
        case 'c':
            return 1;
        case 's':
            return 2;
        case 'i':
        case 'f':
            return 4;
        case 'd':
            return 8;
        default:
            return 0;
    }
}

// Host and big-endian order differ only on little-endian hosts, where the
// conversion is the same reversal in both directions.
void ReverseFields(char* data, const char* layout) {
    // Nothing checks the length of the data, so it must cover the whole layout. "4s2c2s" swaps
    // bytes 0 to 7 in pairs, skips 8 and 9 and swaps 10 to 13, 14 bytes in all. Padding in a
    // structure has to be spelled out with c items.
    if constexpr (std::endian::native == std::endian::big) return;
    if (data == nullptr || layout == nullptr) return;
    const char* p = layout;
    while (*p != 0) {
        long count = 1;
        if (*p >= '0' && *p <= '9') {
            count = 0;
            for (; *p >= '0' && *p <= '9'; ++p) count = std::min(count * 10 + (*p - '0'), 0x7FFFFFFFL);
            // A count with no letter after it ends the layout.
            if (*p == 0) break;
        }
        char letter = *p++;
        size_t size = FieldSize(letter);
        // The size test also spares an unknown letter with a huge count a long empty loop.
        for (long k = 0; k < count && size > 0; ++k) {
            if (size > 1) std::reverse(data, data + size);
            data += size;
        }
    }
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

void SwapHostStructToBig(char* data, const char* layout) { ReverseFields(data, layout); }

void SwapBigStructToHost(char* data, const char* layout) { ReverseFields(data, layout); }

int ValueOfHexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

void HexStringToData(const char* hex, void* bytes, size_t n) {
    auto* bytePtr = static_cast<UInt8*>(bytes);
    Assert_(bytePtr != nullptr);
    if (bytePtr == nullptr || n == 0) return;
    bool ended = hex == nullptr;
    // Once the terminator is met, ended stays set and hex no longer advances, so nothing past the
    // text is read.
    auto next = [&]() {
        if (ended || *hex == 0) {
            ended = true;
            return 0;
        }
        return ValueOfHexDigit(*hex++);
    };
    for (size_t i = 0; i < n; ++i) {
        int high = next();
        int low = next();
        // "A1F" with n = 2 gives 0xA1 and 0xF0. A character that is no digit still uses up its
        // place: "G1" gives 0x01.
        bytePtr[i] = UInt8(16 * high + low);
    }
}

std::string HexStringFromData(const void* data, size_t n) {
    std::string out;
    out.reserve(2 * n);
    const auto* bytes = static_cast<const UInt8*>(data);
    for (size_t i = 0; i < n; ++i) {
        out += kHexDigits[bytes[i] >> 4];
        out += kHexDigits[bytes[i] & 0xF];
    }
    return out;
}

std::string EscapeStringFromData(const void* data, size_t n) {
    std::string out;
    const auto* bytes = static_cast<const UInt8*>(data);
    for (size_t i = 0; i < n; ++i) {
        UInt8 b = bytes[i];
        if (b == '\n') {
            out += "\\n";
        } else if (b == '\r') {
            out += "\\r";
        } else if (b == '\t') {
            // A backslash in the data counts as printable and is not doubled, so the result cannot
            // always be turned back into bytes.
            out += "\\t";
        } else if (b >= 0x20 && b <= 0x7E) {
            out += char(b);
        } else {
            out += "\\x";
            out += kHexDigits[b >> 4];
            out += kHexDigits[b & 0xF];
        }
    }
    return out;
}

void ZeroMem(void* p, SInt64 n) {
    // The sign is tested before the cast, because a negative n would become an enormous size_t.
    if (p != nullptr && n > 0) std::memset(p, 0, size_t(n));
}
