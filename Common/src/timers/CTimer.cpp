/*
 * Drives two stopwatches, one for the timed run and one for the current pause, whose finished
 * value is copied into a list. Idle calls begin with BeginTimer and stop during a pause; each
 * compares the run with the limit.
 */
#include "CTimer.h"

#include <algorithm>
#include <thread>

#include "LException.h"
#include "Ticks.h"

CTimer::CTimer(long inLimitSeconds, long inMessage)
    : mTimeUpMessage(MessageT(inMessage)), mLimitSeconds(SInt32(inLimitSeconds)) {}

void CTimer::BeginTimer() {
    StartIdling();
    mTotal.Start();
}

void CTimer::BeginPause() {
    mTotal.Stop();
    mCurrentPause.Start();
    StopIdling();
}

void CTimer::EndPause(std::string inLabel, bool inResume) {
    if (!mCurrentPause.IsRunning()) {
        // Without an open pause nothing happens, so inResume can't start the run by itself.
        return;
    }
    mCurrentPause.Stop();
    mCurrentPause.mLabel = std::move(inLabel);
    mPauses.push_back(mCurrentPause);
    mCurrentPause.Reset();
    if (inResume) {
        mTotal.Start();
        StartIdling();
    }
}

void CTimer::EndTimer() {
    mTotal.Stop();
    // Stores a pause still open at the end, with an empty label and without restarting the run.
    EndPause(std::string(), false);
    StopIdling();
}

void CTimer::SpendTime(const EventRecord&) {
    // At 60 ticks a second, a limit of 2 is met at 120 ticks, not at 119; a limit below 1 means
    // none.
    if (mLimitSeconds >= 1 && mTotal.GetElapsedTicks() / 60 >= mLimitSeconds) {
        EndTimer();
        BroadcastMessage(mTimeUpMessage, this);
    }
}

UInt32 CTimer::TicksUntilWanted() {
    if (mLimitSeconds < 1) return kNoDeadline;
    const SInt64 left = SInt64(mLimitSeconds) * 60 - mTotal.GetElapsedTicks();
    // Capped below kNoDeadline, so that a very long wait isn't read as no deadline.
    return left <= 0 ? 0 : UInt32(std::min<SInt64>(left, kNoDeadline - 1));
}

void CTimer::GetNthPause(int inIndex, CTimedEvent& outPause) const {
    if (inIndex < 0 || inIndex >= int(mPauses.size())) {
        Throw_(paramErr);
    }
    outPause = mPauses[std::size_t(inIndex)];
}

void CTimer::GetNthPause(int inIndex, long* outStart, long* outStop, std::string& outLabel) const {
    CTimedEvent pause;
    GetNthPause(inIndex, pause);
    *outStart = pause.mStartTime;
    *outStop = pause.mStopTime;
    outLabel = pause.mLabel;
}

void CTimer::TickDelay(unsigned long inTicks) {
    // A wait that gives the processor away between looks at the clock.
    const UInt32 end = TickCount() + UInt32(inTicks);
    while (SInt32(TickCount() - end) < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}
