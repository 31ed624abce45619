/*
 * Keeps two process-wide queues of raw, unowned pointers, idlers and repeaters, and hands time to
 * their members. Starting adds a periodical's pointer, stopping or destruction takes it out, and a
 * shared count goes up whenever a queue really changes. A pass walks its queue by index while
 * members come and go, so a removal during one only empties the slot, and the end of the outermost
 * pass sweeps empty slots away.
 */
#include "LPeriodical.h"

#include <algorithm>
#include <initializer_list>

LPeriodical::LPeriodical() = default;

LPeriodical::LPeriodical(const LPeriodical&) {}

// Membership goes by address, so assignment leaves this object in whatever queues it was in.
LPeriodical& LPeriodical::operator=(const LPeriodical&) { return *this; }

LPeriodical::~LPeriodical() {
    Remove(Idlers(), this);
    Remove(Repeaters(), this);
}

LPeriodical::Queue& LPeriodical::Idlers() {
    static Queue queue;
    return queue;
}

LPeriodical::Queue& LPeriodical::Repeaters() {
    static Queue queue;
    return queue;
}

void LPeriodical::Add(Queue& ioQueue, LPeriodical* inPeriodical) {
    // A second start keeps the one slot, so a member is called once a pass, and the change count
    // stays put.
    if (!Contains(ioQueue, inPeriodical)) {
        ioQueue.members.push_back(inPeriodical);
        ++sChangeCount;
    }
}

void LPeriodical::Remove(Queue& ioQueue, LPeriodical* inPeriodical) {
    auto it = std::find(ioQueue.members.begin(), ioQueue.members.end(), inPeriodical);
    if (it == ioQueue.members.end()) {
        return;
    }
    ++sChangeCount;
    // Erasing during a pass would make it skip a member: with A, B, C and A leaving at index 0, B
    // would slide to 0 while the pass goes on at 1.
    if (ioQueue.passDepth > 0) {
        *it = nullptr;
    } else {
        ioQueue.members.erase(it);
    }
}

bool LPeriodical::Contains(const Queue& inQueue, const LPeriodical* inPeriodical) {
    return std::find(inQueue.members.begin(), inQueue.members.end(), inPeriodical) != inQueue.members.end();
}

void LPeriodical::DevoteTime(Queue& ioQueue, const EventRecord& inMacEvent) {
    // Only those present when the pass starts get time in it; one started by
    // SpendTime waits for the next pass.
    const std::size_t count = ioQueue.members.size();
    ++ioQueue.passDepth;
    struct PassEnd {
        Queue& queue;
        ~PassEnd() {
            // SpendTime may start a nested pass, and the outer index still relies on the slots, so
            // only the last one out sweeps. As a destructor this runs on an exception too.
            if (--queue.passDepth == 0) {
                std::erase(queue.members, nullptr);
            }
        }
    } passEnd{ioQueue};
    // Indexed afresh each time, since a start inside SpendTime may reallocate the vector.
    for (std::size_t i = 0; i < count && i < ioQueue.members.size(); ++i) {
        if (LPeriodical* periodical = ioQueue.members[i]) {
            periodical->SpendTime(inMacEvent);
        }
    }
}

void LPeriodical::StartIdling() { Add(Idlers(), this); }
void LPeriodical::StopIdling() { Remove(Idlers(), this); }
bool LPeriodical::IsIdling() const { return Contains(Idlers(), this); }
void LPeriodical::StartRepeating() { Add(Repeaters(), this); }
void LPeriodical::StopRepeating() { Remove(Repeaters(), this); }
bool LPeriodical::IsRepeating() const { return Contains(Repeaters(), this); }

void LPeriodical::DevoteTimeToIdlers(const EventRecord& inMacEvent) { DevoteTime(Idlers(), inMacEvent); }
void LPeriodical::DevoteTimeToRepeaters(const EventRecord& inMacEvent) { DevoteTime(Repeaters(), inMacEvent); }

SInt32 LPeriodical::CountIdlers() {
    const auto& m = Idlers().members;
    return SInt32(std::count_if(m.begin(), m.end(), [](LPeriodical* p) { return p != nullptr; }));
}

SInt32 LPeriodical::CountRepeaters() {
    const auto& m = Repeaters().members;
    return SInt32(std::count_if(m.begin(), m.end(), [](LPeriodical* p) { return p != nullptr; }));
}

bool LPeriodical::AnyWantTime() { return CountIdlers() > 0 || CountRepeaters() > 0; }

UInt32 LPeriodical::TicksUntilAnyWantsTime() {
    UInt32 soonest = kNoDeadline;
    for (Queue* queue : {&Idlers(), &Repeaters()}) {
        for (LPeriodical* periodical : queue->members) {
            if (periodical == nullptr) continue;
            soonest = std::min(soonest, periodical->TicksUntilWanted());
            if (soonest == 0) return 0;
        }
    }
    return soonest;
}

UInt32 LPeriodical::TicksUntilAPassIsDue() {
    const UInt32 wanted = TicksUntilAnyWantsTime();
    return wanted == 0 ? 1 : wanted;
}
