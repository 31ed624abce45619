// A stopwatch with pauses and a time limit: when the timed run (pauses not
// counted) reaches the limit, it ends and broadcasts its message with itself.
#pragma once

#include <string>
#include <vector>

#include "CTimedEvent.h"
#include "LBroadcaster.h"
#include "LPeriodical.h"

class CTimer : public LPeriodical, public LBroadcaster {
public:
    CTimer(long inLimitSeconds, long inMessage);

    void BeginTimer();
    void BeginPause();
    void EndPause(std::string inLabel, bool inResume);
    void EndTimer();
    void SpendTime(const EventRecord& inMacEvent) override;
    UInt32 TicksUntilWanted() override;  // until the limit; none without one

    SInt32 CountPauses() const { return SInt32(mPauses.size()); }
    void GetNthPause(int inIndex, CTimedEvent& outPause) const;  // 0-based; throws for a bad index
    void GetNthPause(int inIndex, long* outStart, long* outStop, std::string& outLabel) const;
    SInt32 GetElapsedTicks() const { return mTotal.GetElapsedTicks(); }

    static void TickDelay(unsigned long inTicks);

private:
    MessageT mTimeUpMessage;
    SInt32 mLimitSeconds;
    CTimedEvent mTotal;
    CTimedEvent mCurrentPause;
    std::vector<CTimedEvent> mPauses;
};
