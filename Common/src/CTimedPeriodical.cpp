#include "CTimedPeriodical.h"

#include "Ticks.h"

CTimedPeriodical::CTimedPeriodical(long inDelay) : mDelay(SInt32(inDelay)), mNextTime(TickCount()) {}

void CTimedPeriodical::SpendTime(const EventRecord&) {
    const UInt32 now = TickCount();
    if (SInt32(now - mNextTime) < 0) {  // signed, so the comparison survives the wrap of the tick count
        return;
    }
    SpendTime();
    mNextTime = now + UInt32(mDelay);
}

void CTimedPeriodical::ForceIdle() {
    mNextTime = TickCount();
}

void CTimedPeriodical::SetNextDelay(long inDelay) {
    mDelay = SInt32(inDelay);
}
