/*
 * Adds up the ticks between Start and Stop pairs; a repeated call of either changes nothing.
 */
#include "CTimedEvent.h"

#include "Ticks.h"

void CTimedEvent::Start() {
    if (mRunning) {
        return;
    }
    if (mFirstStart) {
        mStartTime = SInt32(std::time(nullptr));
        mFirstStart = false;
    }
    mStartTicks = TickCount();
    mRunning = true;
}

void CTimedEvent::Stop() {
    if (!mRunning) {
        return;
    }
    mStopTime = SInt32(std::time(nullptr));
    // Unsigned subtraction keeps the run's length right when the tick count wraps between start
    // and stop.
    mElapsedTicks += SInt32(TickCount() - mStartTicks);
    mRunning = false;
}

SInt32 CTimedEvent::GetElapsedTicks() const {
    return mRunning ? mElapsedTicks + SInt32(TickCount() - mStartTicks) : mElapsedTicks;
}
