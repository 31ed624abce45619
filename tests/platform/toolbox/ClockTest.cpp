/*
 * Checks the tick and date clock and the clamping of floating-point numbers to integers. A
 * FakeClock takes over the clock functions for its scope, and scopes may nest.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>

#include "FloatToInt.h"
#include "Ticks.h"

TEST(Clock, FakeClockReplacesTheSystemClockWhileItLives) {
    UInt32 before = TickCount();
    {
        FakeClock clock(0xFFFFFFF0u, 100);
        EXPECT_EQ(TickCount(), 0xFFFFFFF0u);
        clock.AdvanceTicks(0x20);
        // 0xFFFFFFF0 + 0x20 is 0x100000010, of which the low 32 bits are 0x10.
        EXPECT_EQ(TickCount(), 0x10u) << "ticks wrap at 2^32";
        EXPECT_EQ(GetDateTime(), 100u);
        clock.SetDateTime(5);
        EXPECT_EQ(GetDateTime(), 5u);
        double start = CFAbsoluteTimeGetCurrent();
        clock.AdvanceTicks(30);
        // 30 ticks at 60 a second are half a second.
        EXPECT_DOUBLE_EQ(CFAbsoluteTimeGetCurrent() - start, 0.5) << "seconds follow the fake ticks";
        clock.SetTicks(0x10);
        {
            FakeClock inner(7);
            EXPECT_EQ(TickCount(), 7u);
        }
        EXPECT_EQ(TickCount(), 0x10u);
    }
    // The signed difference stays right even if the real tick count wraps during the test; the
    // bound is one minute.
    EXPECT_GE(SInt32(TickCount() - before), 0);
    EXPECT_LT(SInt32(TickCount() - before), 60 * 60);
}

TEST(Clock, DatesCountSecondsSince1904InLocalTime) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // 2082844800 is the number of seconds from 1904 to 1970.
    EXPECT_EQ(DateTimeFromUnixTime(now), UInt32(UInt64(SInt64(now) + 2082844800 + local.tm_gmtoff)));
    UInt32 date = GetDateTime();
    // An earlier date would wrap to a huge unsigned difference and fail too.
    EXPECT_LE(UInt32(date - DateTimeFromUnixTime(now)), 2u);
}

TEST(FloatToInt, TruncatesTowardZeroAndClampsWhatDoesNotFit) {
    struct Case {
        double value;
        SInt32 expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // NaN becomes 0, and 3e9 stops at the largest SInt32, 2147483647.
    for (Case c :
         {Case{1.9, 1}, Case{-1.9, -1}, Case{std::nan(""), 0}, Case{inf, 0x7FFFFFFF}, Case{-inf, SInt32(0x80000000)},
          Case{3e9, 0x7FFFFFFF}, Case{-3e9, SInt32(0x80000000)}, Case{2147483646.7, 2147483646}}) {
        EXPECT_EQ(TruncateToInt32(c.value), c.expected) << c.value;
    }
    EXPECT_EQ(TruncateToInt16(40000.0), 32767);
    EXPECT_EQ(TruncateToUInt32(-5.0), 0u);
    EXPECT_EQ(TruncateToInt64(1e300), std::numeric_limits<SInt64>::max());
}
