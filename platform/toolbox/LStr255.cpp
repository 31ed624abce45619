/*
 * Builds and changes a length-prefixed string by handing the copying, cutting and number
 * formatting to the PString and text helpers, except for appending, which it does itself.
 */
#include "LStr255.h"

#include <algorithm>
#include <cstring>

#include "TextUtils.h"

LStr255::LStr255(ConstStringPtr pascal) { PString::Copy(mString, pascal); }

// A null pointer becomes empty text, since a string_view cannot be built from null.
LStr255::LStr255(const char* cString) : LStr255(std::string_view(cString == nullptr ? "" : cString)) {}

LStr255::LStr255(std::string_view text) { PString::Assign(mString, text); }

LStr255::LStr255(SInt32 number) { NumToString(number, mString); }

LStr255& LStr255::operator=(ConstStringPtr pascal) {
    PString::Copy(mString, pascal);
    return *this;
}

LStr255& LStr255::operator=(std::string_view text) {
    PString::Assign(mString, text);
    return *this;
}

std::string_view LStr255::View() const { return PString::View(mString); }

LStr255& LStr255::operator+=(std::string_view text) {
    // With 250 bytes held, appending 10 copies 5.
    size_t room = 255 - size_t(mString[0]);
    size_t n = std::min(room, text.size());
    std::memcpy(mString + 1 + mString[0], text.data(), n);
    mString[0] = UInt8(mString[0] + n);
    return *this;
}

bool operator==(const LStr255& a, const LStr255& b) { return EqualString(a.mString, b.mString, false, true); }
