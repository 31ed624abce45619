// A remote's touchpad: relative reports become an accelerated cursor position,
// and a short still touch becomes a click, posted by a 50 ms timer. Reports
// arrive on the board input thread and the timer runs on its own thread; the
// tap state they share is kept in atomics.
#pragma once

#include <atomic>
#include <memory>

#include "ADebugWriter.h"
#include "ToolboxTypes.h"

class IMouse;
class TimerTask;

class ATouchpad {
public:
    static constexpr int kTimerPeriodMs = 50;
    // A tap starts only this many ticks after the report before it...
    static constexpr UInt32 kTapGapTicks = 4;
    // ...and clicks once its last report is more than this many ticks old.
    static constexpr double kTapClickTicks = 6.0;

    // The timer runs from construction to destruction unless told not to (tests run it by hand);
    // it passes only while a tap or the release of its click is pending.
    explicit ATouchpad(bool runTimer = true);
    ~ATouchpad();
    ATouchpad(const ATouchpad&) = delete;
    ATouchpad& operator=(const ATouchpad&) = delete;

    void SetMouseInterface(IMouse* mouse) { mMouse.store(mouse); }
    static SInt16 TouchPadAccelerate(SInt16 delta);

    // Input thread: moves point by the accelerated deltas (a positive dy moves it up) and follows taps.
    void HandleTouchpadInput(int dx, int dy, UInt32 ticks, bool tapAllowed, Point& point);
    // One timer pass: the release of a click, or the press of a tap that has ended.
    void TouchpadTimer();

private:
    void ResetTap();
    Point LastPoint() const;

    std::atomic<IMouse*> mMouse{nullptr};
    std::atomic<bool> mMouseUpPending{false};
    std::atomic<UInt32> mTapLastTicks{0};
    std::atomic<UInt32> mTapStartTicks{0};
    UInt32 mLastInputTicks = 0;         // input thread only
    std::atomic<UInt32> mLastPoint{0};  // v in the high half, h in the low half
    const ADebugWriter mDebug{"DebugTouchpad"};
    std::unique_ptr<TimerTask> mTimer;
};
