// A length-prefixed string of up to 255 bytes, built from text or numbers
// (longer input is cut at 255 bytes). Comparison ignores case, as the
// framework's string class did.
#pragma once

#include <string>
#include <string_view>

#include "ToolboxTypes.h"

class LStr255 {
public:
    LStr255() { mString[0] = 0; }
    LStr255(ConstStringPtr pascal);
    LStr255(const char* cString);
    LStr255(std::string_view text);
    LStr255(const std::string& text) : LStr255(std::string_view(text)) {}
    explicit LStr255(SInt32 number);

    LStr255& operator=(ConstStringPtr pascal);
    LStr255& operator=(std::string_view text);

    operator StringPtr() { return mString; }
    operator ConstStringPtr() const { return mString; }
    StringPtr TextPtr() { return mString + 1; }
    UInt8 Length() const { return mString[0]; }
    std::string_view View() const;
    std::string ToString() const { return std::string(View()); }

    LStr255& operator+=(std::string_view text);

    friend bool operator==(const LStr255& a, const LStr255& b);

private:
    Str255 mString;
};
