// Stands between the board engine and the host the application installed:
// passes everything on, and notes each pen sample the board offered with the
// time the host was done with it: projector mode has sent the pointer's
// events by then, and a press is synced, so for a press the server has moved
// the pointer and pressed the button.
#pragma once

#include <chrono>
#include <mutex>
#include <utility>
#include <vector>

#include "CBoardHost.h"
#include "CPenPosition.h"

class CProjectorSampleRecorder : public CBoardHost {
public:
    using Clock = std::chrono::steady_clock;
    struct SArrival {
        CPenPosition sample;
        Clock::time_point at;
    };

    // Takes the place of the host installed now.
    CProjectorSampleRecorder() : mReal(GetBoardHost()) { SetBoardHost(this); }
    // Gives the board engine its host back. The recorder may still be inside a call of the input thread
    // until the boards have stopped: it goes only after them.
    void StandAside() {
        if (&GetBoardHost() == this) SetBoardHost(&mReal);
    }

    bool Pen_Interrupt(CPenPosition& sample) override {
        const bool used = mReal.Pen_Interrupt(sample);
        const Clock::time_point at = Clock::now();
        std::lock_guard lock(mMutex);
        mArrivals.push_back(SArrival{sample, at});
        return used;
    }
    void TouchPad_Interrupt(int dx, int dy, bool b1, bool b2) override { mReal.TouchPad_Interrupt(dx, dy, b1, b2); }
    bool IsPrinting() override { return mReal.IsPrinting(); }
    bool ProjectorIsOn() override { return mReal.ProjectorIsOn(); }
    bool BoardButtonsEnabled() override { return mReal.BoardButtonsEnabled(); }
    UInt32 BoardButtonsEnabledTick() override { return mReal.BoardButtonsEnabledTick(); }
    bool IsFrontProcess() override { return mReal.IsFrontProcess(); }
    void ReportUserActivity() override { mReal.ReportUserActivity(); }
    void SysBeep(SInt16 duration) override { mReal.SysBeep(duration); }

    // The samples noted since the last Take, in the order they came.
    std::vector<SArrival> Take() {
        std::lock_guard lock(mMutex);
        return std::exchange(mArrivals, {});
    }
    size_t Count() {
        std::lock_guard lock(mMutex);
        return mArrivals.size();
    }

private:
    CBoardHost& mReal;
    std::mutex mMutex;
    std::vector<SArrival> mArrivals;
};
