// The system's clocks: ticks (1/60 s on a steady clock, wrapping at 2^32) and
// the date in seconds since 1904-01-01, local time. Both go through one
// replaceable source, so tests run on a fake clock.
#pragma once

#include <atomic>

#include "ToolboxTypes.h"

// Any thread.
UInt32 TickCount();
UInt32 GetDateTime();
// Seconds as a double, for measuring intervals (only differences mean anything).
double CFAbsoluteTimeGetCurrent();

class TickSource {
public:
    virtual ~TickSource() = default;
    virtual UInt32 Ticks() = 0;
    virtual UInt32 DateTime() = 0;
    // A fake clock's seconds follow its ticks.
    virtual double Seconds() { return Ticks() / 60.0; }
};

// nullptr returns to the system clock; answers the source it replaces.
TickSource* SetTickSource(TickSource* source);

// Seconds since 1904-01-01 local time for a Unix time (the local offset of
// that moment is added).
UInt32 DateTimeFromUnixTime(SInt64 unixSeconds);

// A clock that only moves when told to. It installs itself while it lives
// and puts back the source it replaced.
class FakeClock : public TickSource {
public:
    explicit FakeClock(UInt32 ticks = 0, UInt32 dateTime = 0);
    ~FakeClock() override;
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    UInt32 Ticks() override { return mTicks.load(); }
    UInt32 DateTime() override { return mDateTime.load(); }

    void SetTicks(UInt32 ticks) { mTicks.store(ticks); }
    void AdvanceTicks(UInt32 delta) { mTicks.fetch_add(delta); }
    void SetDateTime(UInt32 seconds) { mDateTime.store(seconds); }
    void AdvanceSeconds(UInt32 delta) { mDateTime.fetch_add(delta); }

private:
    std::atomic<UInt32> mTicks;
    std::atomic<UInt32> mDateTime;
    TickSource* mPrevious;
};
