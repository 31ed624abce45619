/*
 * Runs the action once the tick count reaches mNextTime, the same time TicksUntilWanted counts
 * down to.
 */
#include "CTimedPeriodical.h"

#include "Ticks.h"

CTimedPeriodical::CTimedPeriodical(long inDelay) : mDelay(SInt32(inDelay)), mNextTime(TickCount()) {}

void CTimedPeriodical::SpendTime(const EventRecord&) {
    const UInt32 now = TickCount();
    if (SInt32(now - mNextTime) < 0) {  // signed, so the comparison survives the wrap of the tick count
        return;
    }
    SpendTime();
    // Set after the action, so a SetNextDelay made inside it counts at once, while a ForceIdle
    // made there is overwritten.
    mNextTime = now + UInt32(mDelay);
}

UInt32 CTimedPeriodical::TicksUntilWanted() {
    const SInt32 left = SInt32(mNextTime - TickCount());
    return left > 0 ? UInt32(left) : 0;
}

void CTimedPeriodical::ForceIdle() { mNextTime = TickCount(); }

void CTimedPeriodical::SetNextDelay(long inDelay) { mDelay = SInt32(inDelay); }
