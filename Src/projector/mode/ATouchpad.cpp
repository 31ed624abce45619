/*
 * Moves a cursor by relative reports and turns still touches into clicks. The input thread records
 * the tap's times and the last position and wakes the timer; the timer thread waits for the tap to
 * go quiet, posts the press, and posts the release on a later pass. A tap time of zero means no
 * tap.
 */
#include "ATouchpad.h"

#include <cstdlib>

#include "IMouse.h"
#include "Ticks.h"
#include "TimerTask.h"

namespace {

constexpr SInt16 kAcceleration[16] = {0, 1, 2, 4, 8, 16, 32, 64, 64, 64, 92, 92, 92, 128, 128, 128};

// One atomic word holds both coordinates, so the timer never pairs the v of one report with the h
// of another. The UInt16 cast keeps a negative h out of v's half.
UInt32 Pack(Point p) { return (UInt32(UInt16(p.v)) << 16) | UInt16(p.h); }

}  // namespace

ATouchpad::ATouchpad(bool runTimer) {
    if (!runTimer) return;
    mTimer = std::make_unique<TimerTask>([this] { TouchpadTimer(); });
    mTimer->Start(kTimerPeriodMs);
}

ATouchpad::~ATouchpad() {
    if (mTimer) mTimer->Stop();
}

// A quarter of the delta's size, capped at 15, picks the step: 10 gives 2, -20 gives -16, and
// sizes under 4 give no movement.
SInt16 ATouchpad::TouchPadAccelerate(SInt16 delta) {
    const int index = std::min(std::abs(int(delta)) / 4, 15);
    return delta < 0 ? SInt16(-kAcceleration[index]) : kAcceleration[index];
}

void ATouchpad::HandleTouchpadInput(int dx, int dy, UInt32 ticks, bool tapAllowed, Point& point) {
    mDebug.printf("HTI: %d, %d, %s, %u\n", dx, dy, tapAllowed ? "yes" : "no", unsigned(ticks % 1000));
    if (tapAllowed && std::abs(dx) + std::abs(dy) <= 2) {
        if (mTapStartTicks.load() == 0) {
            // Refused reports also update mLastInputTicks, so a tap needs a pause first: after a
            // report at tick 98, one at 100 is too soon.
            if (ticks - mLastInputTicks >= kTapGapTicks) {
                mTapStartTicks.store(ticks);
                mDebug.printf("-Start Tap\n");
                mTapLastTicks.store(ticks);
                if (mTimer) mTimer->Wake();
                mDebug.printf(" More Tap\n");
            } else {
                mDebug.printf(" Tap Too Soon\n");
            }
        } else {
            mTapLastTicks.store(ticks);
            mDebug.printf(" More Tap\n");
        }
    } else {
        mDebug.printf("(Reset TQIs)\n\n");
        ResetTap();
    }
    mLastInputTicks = ticks;

    const Point moved{SInt16(point.v - TouchPadAccelerate(SInt16(dy))),
                      SInt16(point.h + TouchPadAccelerate(SInt16(dx)))};
    if (!(moved == point)) {
        point = moved;
        ResetTap();
        mDebug.printf("(Reset - moved/clicked)\n");
    }
    mLastPoint.store(Pack(point));
}

void ATouchpad::TouchpadTimer() {
    // With no tap going and no release owed the timer rests until the next tap wakes it.
    const UInt32 wakes = mTimer ? mTimer->GetWakeCount() : 0;
    // The destructor covers the early returns too. The wake count was read before the pass, so a
    // tap arriving during it keeps the timer from resting.
    struct RestWhenIdle {
        ATouchpad& pad;
        UInt32 wakes;
        ~RestWhenIdle() {
            if (pad.mTimer && pad.mTapLastTicks.load() == 0 && !pad.mMouseUpPending.load())
                pad.mTimer->RestUnlessWokenSince(wakes);
        }
    } restWhenIdle{*this, wakes};
    IMouse* mouse = mMouse.load();
    const Point at = LastPoint();
    // Checked before the press below, so a press and its release fall in different passes.
    if (mMouseUpPending.exchange(false)) {
        mDebug.printf("@@ Touchpad Timer does mouseup\n");
        if (mouse != nullptr) mouse->PostMouseEvent(at.h, at.v, false, false);
    }
    UInt32 last = mTapLastTicks.load();
    // A last report at tick 100 clicks from tick 107. The exchange below also fails when movement
    // has zeroed the time, which drops the click.
    if (last == 0 || double(TickCount() - last) <= kTapClickTicks) return;
    // A report that arrived meanwhile keeps its tap going.
    if (!mTapLastTicks.compare_exchange_strong(last, 0)) return;
    mDebug.printf("<Click>\n");
    mTapStartTicks.store(0);
    if (mouse != nullptr) mouse->PostMouseEvent(at.h, at.v, true, false);
    mMouseUpPending.store(true);
}

// Leaves mMouseUpPending alone, so a press already posted still gets its release.
void ATouchpad::ResetTap() {
    mTapStartTicks.store(0);
    mTapLastTicks.store(0);
}

Point ATouchpad::LastPoint() const {
    const UInt32 packed = mLastPoint.load();
    return Point{SInt16(UInt16(packed >> 16)), SInt16(UInt16(packed & 0xFFFF))};
}
