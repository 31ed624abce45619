// A task that gets time from the event loop: idlers on passes without an
// event, repeaters on every pass. Starting, stopping or destroying
// periodicals from inside SpendTime is safe; one removed during a pass is
// not called in that pass.
#pragma once

#include <vector>

#include "Events.h"

class LPeriodical {
public:
    LPeriodical();
    LPeriodical(const LPeriodical&);  // a copy is neither idling nor repeating
    LPeriodical& operator=(const LPeriodical&);
    virtual ~LPeriodical();

    virtual void SpendTime(const EventRecord& inMacEvent) = 0;

    virtual void StartIdling();
    virtual void StopIdling();
    bool IsIdling() const;
    virtual void StartRepeating();
    virtual void StopRepeating();
    bool IsRepeating() const;

    static void DevoteTimeToIdlers(const EventRecord& inMacEvent);
    static void DevoteTimeToRepeaters(const EventRecord& inMacEvent);

    // Whether any periodical wants time, so the event loop must not sleep long.
    static bool AnyWantTime();
    static SInt32 CountIdlers();
    static SInt32 CountRepeaters();

private:
    struct Queue {
        std::vector<LPeriodical*> members;  // nullptr marks a slot emptied during a pass
        int passDepth = 0;
    };
    static Queue& Idlers();
    static Queue& Repeaters();
    static void Add(Queue& ioQueue, LPeriodical* inPeriodical);
    static void Remove(Queue& ioQueue, LPeriodical* inPeriodical);
    static bool Contains(const Queue& inQueue, const LPeriodical* inPeriodical);
    static void DevoteTime(Queue& ioQueue, const EventRecord& inMacEvent);
};
