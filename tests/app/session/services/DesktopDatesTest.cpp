// Dates as the user's locale writes them, for the snapshots' titles (shown under
// the thumbnails and taken for export names): the desktop session installs
// them, and a page's title takes them.
#include <gtest/gtest.h>

#include <QLocale>
#include <ctime>
#include <string>

#include "AppTestSupport.h"
#include "CDesktopSession.h"
#include "CPenList.h"
#include "DateText.h"
#include "DesktopDates.h"
#include "MacRoman.h"
#include "PageImages.h"

namespace {

// Compares dates written for several locales, all from one fixed evening, and then follows such a
// date into a page's title. The session installs the locale's dates when it is made and puts the
// former ones back when it goes, so the title is read before, during and after its life.
std::tm EveningOfTheNineteenth() {
    std::tm time{};
    time.tm_year = 2026 - 1900;
    time.tm_mon = 11;
    time.tm_mday = 19;
    time.tm_hour = 18;
    time.tm_min = 8;
    time.tm_sec = 32;
    return time;
}

TEST(DesktopDates, FollowTheUsersLocaleAndKeepTheSeconds) {
    const struct {
        const char* locale;
        std::string shown;
    } cases[] = {
        {"en_GB", "19/12/2026 18:08:32"},
        {"de_DE", "19.12.26 18:08:32"},
        {"fi_FI", "19.12.2026 18.08.32"},
        {"C", "19 Dec 2026 18:08:32"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DesktopDates::ShortDateTime(EveningOfTheNineteenth(), QLocale(QString::fromLatin1(c.locale))),
                  c.shown)
            << c.locale;
    }
    const std::string american = DesktopDates::ShortDateTime(EveningOfTheNineteenth(), QLocale("en_US"));
    // The hour 18 becomes 6 here. Just the beginning is compared, which leaves open how the locale
    // writes the mark for the half of the day.
    EXPECT_EQ(american.rfind("12/19/26 6:08:32", 0), 0u) << american;
}

TEST(DesktopDates, ThePagesTitleTakesTheDatesTheSessionInstalls) {
    AppTest::Qt();
    CPenList page(0, 0);
    constexpr UInt32 kSecondsFrom1904To1970 = 2082844800u;
    // Page time stamps count seconds from 1904, so the sum 2082931200 lies one day after the start
    // of 1970.
    page.SetTimeStamp(kSecondsFrom1904To1970 + 86400);  // 2 January 1970, midnight, local time
    // Kept from before the session, to compare with the title after it.
    const std::string library = MacRoman::ToUtf8(PageImages::GetTitle(page).GetString());
    {
        const CDesktopSession session;
        // Months count from 0 and years from 1900, so 70, the untouched month 0 and day 2 make 2
        // January 1970, the day of the stamp.
        const std::tm second = [] {
            std::tm time{};
            time.tm_year = 70;
            time.tm_mday = 2;
            return time;
        }();
        EXPECT_EQ(MacRoman::ToUtf8(PageImages::GetTitle(page).GetString()),
                  DesktopDates::ShortDateTime(second, QLocale::system()));
    }
    EXPECT_EQ(MacRoman::ToUtf8(PageImages::GetTitle(page).GetString()), library) << "the C library's again";
}

}  // namespace
