/*
 * Writes a date and time in a locale's short formats, with seconds added where the time format has
 * none.
 */
#include "DesktopDates.h"

#include <QDate>
#include <QString>
#include <QTime>

namespace {

// The seconds follow the minutes, with the separator the locale puts before the minutes.
QString WithSeconds(QString ioFormat) {
    if (ioFormat.contains(QLatin1Char('s'))) return ioFormat;
    const qsizetype minutes = ioFormat.lastIndexOf(QLatin1String("mm"));
    // Below 1 there is no "mm", or no character before it to copy.
    if (minutes < 1) return ioFormat;
    // In "h:mm AP" the minutes start at 2, so ":ss" goes in at 4 and gives "h:mm:ss AP".
    ioFormat.insert(minutes + 2, ioFormat.at(minutes - 1) + QStringLiteral("ss"));
    return ioFormat;
}

}  // namespace

namespace DesktopDates {

std::string ShortDateTime(const std::tm& inTime, const QLocale& inLocale) {
    // A tm counts years from 1900 and months from 0, so 124 and 0 mean January 2024.
    const QDate date(inTime.tm_year + 1900, inTime.tm_mon + 1, inTime.tm_mday);
    const QTime time(inTime.tm_hour, inTime.tm_min, inTime.tm_sec);
    const QString text = inLocale.toString(date, QLocale::ShortFormat) + QLatin1Char(' ') +
                         inLocale.toString(time, WithSeconds(inLocale.timeFormat(QLocale::ShortFormat)));
    return text.toStdString();
}

}  // namespace DesktopDates
