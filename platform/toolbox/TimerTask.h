// Time Manager tasks on real threads: a task procedure that runs again a fixed
// period after each pass ends, and the one-bit lock that keeps such a pass from
// overlapping a synchronous pass of the same work on the main thread.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "ToolboxTypes.h"
#include "UniqueFd.h"

// Bit 0 of a byte, set and cleared atomically from any thread. The caller that
// finds it already set skips its work; nobody waits.
class TaskLock {
public:
    // Sets the bit; true when it was already set.
    bool TestAndSet() { return (mBits.fetch_or(1, std::memory_order_acquire) & 1) != 0; }
    // Clears the bit; true when it was set.
    bool TestAndClear() { return (mBits.fetch_and(UInt8(~1u), std::memory_order_release) & 1) != 0; }
    bool IsSet() const { return (mBits.load(std::memory_order_acquire) & 1) != 0; }

private:
    std::atomic<UInt8> mBits{0};
};

// A repeating task on its own thread. Start arms it: the procedure runs
// periodMs after Start, and again periodMs after each pass ends, until Stop.
// After Stop returns the procedure neither runs nor will run; Stop must not be
// called from inside the procedure. An exception escaping the procedure ends the
// task and is handed to the main thread (PostToMainThread), where the event
// loop's step reports it.
class TimerTask {
public:
    using Procedure = std::function<void()>;
    // kPrompt is for a task whose passes must follow their wake-ups at once even when every core is
    // busy (a device's input): its thread asks for a short time slice.
    enum class Urgency { kOrdinary, kPrompt };

    explicit TimerTask(Procedure procedure, Urgency urgency = Urgency::kOrdinary);
    ~TimerTask();
    TimerTask(const TimerTask&) = delete;
    TimerTask& operator=(const TimerTask&) = delete;

    // Starts the task; a running task is stopped first. periodMs must be above 0.
    // With a wake descriptor (the caller keeps it open until Stop) a pass runs
    // as soon as the descriptor has something to read, right after another pass
    // too (the rest of a report that came in two parts waits for nothing), and
    // only then, so an idle task sleeps; one that fails or hangs up is no longer
    // watched, and from then on the period paces the passes.
    void Start(int periodMs, int wakeFd = -1);
    void Stop();
    // False once stopped, or once an escaping exception ended the task.
    bool IsRunning() const { return mRunning.load(); }

    // A task with nothing to do sleeps, with no passes, until it is woken. The procedure tells
    // it to rest, naming the wake count it saw before it found nothing to do, so that a wake
    // that came meanwhile is not lost; Wake (any thread) starts the passes again, the first one
    // a period later.
    UInt32 GetWakeCount() const { return mWakes.load(); }
    void RestUnlessWokenSince(UInt32 inWakeCount);
    void Wake();
    // True on the task's own thread, inside the procedure.
    bool IsTaskThread() const { return std::this_thread::get_id() == mThread.get_id(); }

private:
    void Run(int periodMs, int wakeFd);
    enum class WaitEnd { kStop, kTime, kInput };
    // Waits for the stop request and, while ioWakeFd is watched, for input (with no time limit);
    // once nothing is watched, up to timeoutMs.
    WaitEnd Wait(int timeoutMs, int& ioWakeFd);
    // One pass; false when an escaping exception ended the task.
    bool Pass();
    // While resting: waits for a wake or the stop request; true on stop.
    bool Rest();

    Procedure mProcedure;
    Urgency mUrgency;
    UniqueFd mStop;    // an event counter that Stop raises
    UniqueFd mWakeUp;  // an event counter that Wake raises
    std::mutex mRestMutex;
    bool mResting = false;
    std::atomic<UInt32> mWakes{0};
    std::atomic<bool> mRunning{false};
    std::thread mThread;
};
