// A small stopwatch value: runs add up, the first start records the wall-clock
// time, each stop the wall-clock stop; an optional label.
#pragma once

#include <ctime>
#include <string>

#include "ToolboxTypes.h"

class CTimedEvent {
public:
    CTimedEvent() = default;
    virtual ~CTimedEvent() = default;
    CTimedEvent(const CTimedEvent&) = default;
    CTimedEvent& operator=(const CTimedEvent&) = default;

    void Start();
    void Stop();
    SInt32 GetElapsedTicks() const;
    void Reset() { *this = CTimedEvent(); }
    bool IsRunning() const { return mRunning; }

    bool mFirstStart = true;
    bool mRunning = false;
    SInt32 mStartTime = 0;  // wall-clock seconds (time()) of the first start
    SInt32 mStopTime = 0;   // wall-clock seconds of the latest stop
    UInt32 mStartTicks = 0;
    SInt32 mElapsedTicks = 0;  // of the runs that were stopped
    std::string mLabel;
};
