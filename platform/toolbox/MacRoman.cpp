/*
 * Converts text between Mac OS Roman and UTF-8 by way of Unicode code points, using one table for
 * both directions. ToUtf8 looks up each byte and encodes the result; FromUtf8 decodes one sequence
 * at a time and searches the table for its byte. ToUpper takes the same route for bytes from 0x80,
 * changing case on the code point. The table's order matters: an entry's index plus 0x80 is its
 * byte.
 */
#include "MacRoman.h"

#include <array>

namespace MacRoman {
namespace {

// Bytes 0x80 to 0xFF; bytes below 0x80 are ASCII.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,  // 80
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,  // 88
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,  // 90
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,  // 98
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,  // A0
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,  // A8
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,  // B0
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,  // B8
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,  // C0
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,  // C8
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,  // D0
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,  // D8
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,  // E0
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,  // E8
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,  // F0
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,  // F8
};

// Each later byte carries six bits under the 10 prefix, and the lead byte's high bits tell the
// length. 0xE9 gives 0xC3 0xA9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[i] and advances i past it. A malformed
// or cut sequence gives U+FFFD and consumes one byte.
char32_t DecodeUtf8(std::string_view text, size_t& i) {
    auto lead = UInt8(text[i]);
    // extra is the number of bytes that must follow the lead; 4 marks a byte that cannot start a
    // sequence, such as a stray 0x80.
    size_t extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : 4;
    if (extra == 0) {
        ++i;
        return lead;
    }
    // i + extra is the index of the last byte needed, so this also keeps the loop below inside the
    // text.
    if (extra == 4 || i + extra >= text.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask drops the length bits: 0x1F, 0x0F or 0x07 for one, two or three following bytes.
    char32_t c = lead & (0x3F >> extra);
    for (size_t k = 1; k <= extra; ++k) {
        auto next = UInt8(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            // Only the lead is skipped, so a valid character right after a broken sequence is
            // still read.
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (next & 0x3F);
    }
    i += extra + 1;
    return c;
}

}  // namespace

char32_t ToUnicode(UInt8 byte) { return byte < 0x80 ? char32_t(byte) : char32_t(kHighHalf[byte - 0x80]); }

bool FromUnicode(char32_t c, UInt8& outByte) {
    if (c < 0x80) {
        outByte = UInt8(c);
        return true;
    }
    for (size_t i = 0; i < kHighHalf.size(); ++i) {
        if (char32_t(kHighHalf[i]) == c) {
            outByte = UInt8(0x80 + i);
            return true;
        }
    }
    return false;
}

std::string ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char b : bytes) AppendUtf8(out, ToUnicode(UInt8(b)));
    return out;
}

std::string FromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        UInt8 byte = '?';
        if (!FromUnicode(DecodeUtf8(utf8, i), byte)) byte = '?';
        out += char(byte);
    }
    return out;
}

UInt8 ToUpper(UInt8 byte) {
    if (byte >= 'a' && byte <= 'z') return UInt8(byte - 'a' + 'A');
    if (byte < 0x80) return byte;
    char32_t c = ToUnicode(byte);
    char32_t upper = c;
    // In this range a capital lies 0x20 below its small letter; 0xF7 is the division sign and has
    // none. Byte 0x8E is 0xE9, whose capital 0xC9 is byte 0x83.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7))
        upper = c - 0x20;
    else if (c == 0x153)
        upper = 0x152;
    else if (c == 0xFF)
        upper = 0x178;
    UInt8 out = byte;
    return FromUnicode(upper, out) ? out : byte;
}

}  // namespace MacRoman
