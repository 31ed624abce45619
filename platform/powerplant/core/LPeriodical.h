// A task that gets time from the event loop: idlers on passes without an
// event, repeaters on every pass. Starting, stopping or destroying
// periodicals from inside SpendTime is safe; one removed during a pass is
// not called in that pass. Each one tells how long it can do without time,
// so that the loop sleeps until the soonest of those deadlines or an event.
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

    // The ticks from now until this periodical next needs time: 0 asks for every pass of the
    // loop (about one a tick), kNoDeadline for none but the passes that events bring.
    static constexpr UInt32 kNoDeadline = 0xFFFFFFFF;
    virtual UInt32 TicksUntilWanted() { return 0; }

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
    // The soonest deadline of every idler and repeater (kNoDeadline when there is none).
    static UInt32 TicksUntilAnyWantsTime();
    // How long a loop may sleep before a pass is due: as TicksUntilAnyWantsTime, but a tick for
    // those that want every pass, so that a loop of them keeps a pass a tick and never spins.
    static UInt32 TicksUntilAPassIsDue();
    // Counts every start and stop, so a sleeping loop can tell that the deadlines may have moved.
    static UInt32 GetChangeCount() { return sChangeCount; }
    static SInt32 CountIdlers();
    static SInt32 CountRepeaters();

private:
    struct Queue {
        std::vector<LPeriodical*> members;  // nullptr marks a slot emptied during a pass
        int passDepth = 0;
    };
    static inline UInt32 sChangeCount = 0;
    static Queue& Idlers();
    static Queue& Repeaters();
    static void Add(Queue& ioQueue, LPeriodical* inPeriodical);
    static void Remove(Queue& ioQueue, LPeriodical* inPeriodical);
    static bool Contains(const Queue& inQueue, const LPeriodical* inPeriodical);
    static void DevoteTime(Queue& ioQueue, const EventRecord& inMacEvent);
};
