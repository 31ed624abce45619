/*
 * Turns a broken-down time into text through a replaceable function kept in one function-local
 * static. While that function is empty, strftime writes the date and time in the C library's
 * current locale, joined by one space.
 */
#include "DateText.h"

#include <utility>

namespace {

DateText::Formatter& Installed() {
    static DateText::Formatter sFormatter;
    return sFormatter;
}

std::string LibraryDateTime(const std::tm& inTime) {
    char date[64] = {};
    char time[64] = {};
    std::strftime(date, sizeof date, "%x", &inTime);
    std::strftime(time, sizeof time, "%X", &inTime);
    return std::string(date) + " " + time;
}

}  // namespace

namespace DateText {

Formatter SetFormatter(Formatter inFormatter) { return std::exchange(Installed(), std::move(inFormatter)); }

std::string ShortDateTime(const std::tm& inTime) {
    const Formatter& formatter = Installed();
    return formatter ? formatter(inTime) : LibraryDateTime(inTime);
}

}  // namespace DateText
