// Dates and times as the user reads them. The C library's locale writes them
// until the desktop session installs the desktop's own way (its language and
// region settings, which the C library may not have).
#pragma once

#include <ctime>
#include <functional>
#include <string>

namespace DateText {

// UTF-8 text of a broken-down time.
using Formatter = std::function<std::string(const std::tm& inTime)>;

// An empty formatter returns to the C library's; answers the one replaced (empty for the C library's).
Formatter SetFormatter(Formatter inFormatter);

// The date and the time of day to the second, short, in UTF-8.
std::string ShortDateTime(const std::tm& inTime);

}  // namespace DateText
