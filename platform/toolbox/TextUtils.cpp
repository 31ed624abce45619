/*
 * Compares, upper-cases and converts Mac OS Roman strings whose first byte is their length.
 * Comparison folds both strings byte by byte, dropping accents and then case as the flags ask. The
 * number calls go through the PString helpers, which turn length-prefixed text into views and
 * back.
 */
#include "TextUtils.h"

#include <algorithm>
#include <cstring>

#include "MacRoman.h"

namespace {

// Accented letter -> its base letter, for comparisons that ignore accents.
UInt8 StripDiacritic(UInt8 byte) {
    static constexpr struct {
        const char* base;
        const char* variants;  // UTF-8 forms
    } kGroups[] = {
        {"A", "ÀÁÂÃÄÅ"}, {"a", "àáâãäå"}, {"C", "Ç"}, {"c", "ç"}, {"E", "ÈÉÊË"},   {"e", "èéêë"},
        {"I", "ÌÍÎÏ"},   {"i", "ìíîï"},   {"N", "Ñ"}, {"n", "ñ"}, {"O", "ÒÓÔÕÖØ"}, {"o", "òóôõöø"},
        {"U", "ÙÚÛÜ"},   {"u", "ùúûü"},   {"y", "ÿ"}, {"Y", "Ÿ"},
    };
    if (byte < 0x80) return byte;
    for (const auto& group : kGroups) {
        // A byte in no group, such as the one for Æ, comes back unchanged.
        if (MacRoman::FromUtf8(group.variants).find(char(byte)) != std::string::npos) return UInt8(group.base[0]);
    }
    return byte;
}

// With both flags false é becomes e and then E, so it equals a plain E.
UInt8 Fold(UInt8 byte, bool caseSensitive, bool diacSensitive) {
    if (!diacSensitive) byte = StripDiacritic(byte);
    if (!caseSensitive) byte = MacRoman::ToUpper(byte);
    return byte;
}

}  // namespace

bool EqualString(ConstStringPtr a, ConstStringPtr b, bool caseSensitive, bool diacSensitive) {
    if (a[0] != b[0]) return false;
    // An int index lets the loop end at length 255, where a byte counter would wrap to 0.
    for (int i = 1; i <= a[0]; ++i) {
        if (Fold(a[i], caseSensitive, diacSensitive) != Fold(b[i], caseSensitive, diacSensitive)) return false;
    }
    return true;
}

void UppercaseText(char* text, SInt32 length) {
    for (SInt32 i = 0; i < length; ++i) text[i] = char(MacRoman::ToUpper(UInt8(text[i])));
}

void NumToString(SInt32 value, Str255 out) { PString::Assign(out, std::to_string(value)); }

void StringToNum(ConstStringPtr text, SInt32* outValue) {
    std::string_view s = PString::View(text);
    size_t i = 0;
    bool negative = false;
    // Takes one sign at most: "+-5" reads as 0 because the minus is not a digit.
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    // Unsigned arithmetic also lets "-2147483648" through without signed overflow.
    UInt32 value = 0;  // wraps at 32 bits: a longer number reads as its low 32 bits
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) value = value * 10 + UInt32(s[i] - '0');
    *outValue = SInt32(negative ? 0u - value : value);
}

namespace PString {

// The view points into p, so it lasts no longer than that buffer.
std::string_view View(ConstStringPtr p) { return std::string_view(reinterpret_cast<const char*>(p + 1), p[0]); }

std::string ToString(ConstStringPtr p) { return std::string(View(p)); }

void Assign(Str255 out, std::string_view text) {
    size_t n = std::min<size_t>(text.size(), 255);
    // memmove allows text to overlap out.
    std::memmove(out + 1, text.data(), n);
    out[0] = UInt8(n);
}

void Copy(Str255 out, ConstStringPtr in) { std::memmove(out, in, size_t(in[0]) + 1); }

}  // namespace PString
