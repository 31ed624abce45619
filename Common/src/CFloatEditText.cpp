/*
 * Turns a double into field text and back through to_chars and from_chars.
 */
#include "CFloatEditText.h"

#include <charconv>
#include <string_view>

#include "TextUtils.h"

void CFloatEditText::SetFloatValue(double inValue, LStr255& outText) {
    // The largest double has 309 digits before the point; sign, point and two decimals make 313
    // characters, so 400 is enough.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, inValue, std::chars_format::fixed, 2);
    outText = std::string_view(buffer, result.ec == std::errc() ? size_t(result.ptr - buffer) : 0);
}

void CFloatEditText::SetFloatValue(double inValue) {
    LStr255 text;
    SetFloatValue(inValue, text);
    SetDescriptor(text);
}

double CFloatEditText::GetFloatValue() const {
    Str255 text;
    GetDescriptor(text);
    std::string_view s = PString::View(text);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    // from_chars takes a minus sign but no plus.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double value = 0.0;
    // A number out of range, such as 1e999, also gives 0.
    if (std::from_chars(s.data(), s.data() + s.size(), value).ec != std::errc()) return 0.0;
    return value;
}
