/*
 * Converts between numbers and the field's text with to_chars and from_chars, which ignore the
 * locale, so the decimal sign is a point.
 */
#include "CFloatEditText.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "TextUtils.h"

void CFloatEditText::FormatFloat(double inValue, int inDecimals, LStr255& outText) {
    // Room for the longest result: a sign, 309 digits, the point and 30 decimals make 341
    // characters.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, inValue, std::chars_format::fixed, std::clamp(inDecimals, 0, 30));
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
    return ScanFloat(text);
}

double CFloatEditText::ScanFloat(ConstStringPtr inText) {
    std::string_view s = PString::View(inText);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    // from_chars accepts neither leading blanks nor a plus sign.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double value = 0.0;
    // Text after the number is ignored: " +2.5 cm" gives 2.5. No number, or one out of range,
    // gives 0.
    if (std::from_chars(s.data(), s.data() + s.size(), value).ec != std::errc()) return 0.0;
    return value;
}
