// Dates as the desktop writes them for its user: the order, separators and
// clock of the user's language and region (LC_TIME, LC_ALL, LANG), read by Qt,
// which needs none of the C library's locale files for it.
#pragma once

#include <QLocale>
#include <ctime>
#include <string>

namespace DesktopDates {

// The locale's short date and its short time of day with the seconds added where it has none (two
// snapshots of one minute are told, and named, apart by them); UTF-8.
std::string ShortDateTime(const std::tm& inTime, const QLocale& inLocale);

}  // namespace DesktopDates
