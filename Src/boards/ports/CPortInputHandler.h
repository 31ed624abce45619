// Reads what a board sent on its port and hands the bytes to the board
// protocol's parser on its own thread, as soon as they arrive on a port that
// can tell and every 20 ms in any case, so that pen samples keep flowing while
// the main thread is busy. The main thread also runs passes
// synchronously (the port's Idle); a one-bit lock makes the two exclusive:
// whichever comes second skips its pass, nobody waits.
#pragma once

#include <atomic>

#include "LPeriodical.h"
#include "TimerTask.h"

class CPort;

class CPortInputHandler : public LPeriodical {
public:
    static constexpr int kBufferSize = 2048;
    static constexpr int kPeriodMs = 20;

    // timerMode false runs the passes as a repeater on the main thread.
    explicit CPortInputHandler(CPort* port, bool timerMode = true);
    ~CPortInputHandler() override;

    // Stops, resets the parser (StartSelf) and starts the passes.
    void Start();
    // Stops the passes; no pass runs while it works or after it returns.
    void Stop();
    bool IsStarted() const { return mStarted.load(std::memory_order_acquire); }

    // One read pass (skipped when another pass or a Stop holds the lock).
    void TimerTask();
    void SpendTime(const EventRecord& event) override;

    CPort* GetPort() const { return mPort; }

protected:
    // The protocol's parser: the bytes of one read; it keeps its own state.
    virtual void ParseData(unsigned char* data, int length) = 0;
    virtual void StartSelf() = 0;
    virtual void StopSelf() = 0;

private:
    void StartTimerTask();
    void StopTimerTask();

    bool mTimerMode;
    std::atomic<bool> mStarted{false};
    TaskLock mLock;
    CPort* mPort;
    ::TimerTask mTimer;
    unsigned char mBuffer[kBufferSize];
};
