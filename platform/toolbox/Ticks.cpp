/*
 * Serves ticks, date and seconds through an atomic pointer to the current source, which starts at
 * the built-in system clock. A FakeClock swaps itself in on construction and back out on
 * destruction, so nested ones must end in reverse order.
 */
#include "Ticks.h"

#include <chrono>
#include <ctime>

namespace {

// Seconds from 1904-01-01 to 1970-01-01.
constexpr SInt64 kUnixEpochIn1904 = 2082844800;

class SystemClock : public TickSource {
public:
    UInt32 Ticks() override {
        auto since = std::chrono::steady_clock::now().time_since_epoch();
        auto ticks = std::chrono::duration_cast<std::chrono::duration<SInt64, std::ratio<1, 60>>>(since);
        // Keeps the low 32 bits, so the count wraps to 0.
        return UInt32(UInt64(ticks.count()));
    }
    UInt32 DateTime() override { return DateTimeFromUnixTime(SInt64(std::time(nullptr))); }
    double Seconds() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};

SystemClock gSystemClock;
std::atomic<TickSource*> gSource{&gSystemClock};

}  // namespace

UInt32 TickCount() { return gSource.load()->Ticks(); }

UInt32 GetDateTime() { return gSource.load()->DateTime(); }

double CFAbsoluteTimeGetCurrent() { return gSource.load()->Seconds(); }

TickSource* SetTickSource(TickSource* source) {
    TickSource* previous = gSource.exchange(source == nullptr ? &gSystemClock : source);
    // The system clock is reported as nullptr, which a later SetTickSource accepts to restore it.
    return previous == &gSystemClock ? nullptr : previous;
}

UInt32 DateTimeFromUnixTime(SInt64 unixSeconds) {
    std::time_t t = std::time_t(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    // Unix time 0 at an offset of 3600 gives 2082848400.
    return UInt32(UInt64(unixSeconds + kUnixEpochIn1904 + local.tm_gmtoff));
}

FakeClock::FakeClock(UInt32 ticks, UInt32 dateTime)
    : mTicks(ticks), mDateTime(dateTime), mPrevious(SetTickSource(this)) {}

FakeClock::~FakeClock() { SetTickSource(mPrevious); }
