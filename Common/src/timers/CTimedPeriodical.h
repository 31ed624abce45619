// An idle-time task that runs its action every given number of ticks,
// measured from the start of one action to the start of the next; a late call
// never makes the next one earlier.
#pragma once

#include "LPeriodical.h"

class CTimedPeriodical : public LPeriodical {
public:
    explicit CTimedPeriodical(long inDelay);  // the first action runs at the first idle call

    void SpendTime(const EventRecord& inMacEvent) override;
    UInt32 TicksUntilWanted() override;  // until the next action's time
    virtual void ForceIdle();
    virtual void SetNextDelay(long inDelay);  // the next action keeps its time
    virtual void SpendTime() = 0;             // the action

    SInt32 GetDelay() const { return mDelay; }
    UInt32 GetNextTime() const { return mNextTime; }

protected:
    SInt32 mDelay;
    UInt32 mNextTime;
};
