#include "TimerTask.h"

#include <chrono>
#include <exception>
#include <stdexcept>

#include "MainThreadCall.h"

TimerTask::TimerTask(Procedure procedure) : mProcedure(std::move(procedure)) {}

TimerTask::~TimerTask() { Stop(); }

void TimerTask::Start(int periodMs) {
    if (periodMs <= 0) throw std::invalid_argument("TimerTask period must be above 0 ms");
    Stop();
    {
        std::lock_guard lock(mMutex);
        mStopRequested = false;
        mResting = false;
    }
    mRunning = true;
    mThread = std::thread([this, periodMs] { Run(periodMs); });
}

void TimerTask::Stop() {
    if (!mThread.joinable()) return;
    if (IsTaskThread()) throw std::logic_error("TimerTask::Stop called from inside its own procedure");
    {
        std::lock_guard lock(mMutex);
        mStopRequested = true;
    }
    mWake.notify_all();
    mThread.join();
    mRunning = false;
}

void TimerTask::RestUnlessWokenSince(UInt32 inWakeCount) {
    std::lock_guard lock(mMutex);
    if (mWakes.load() == inWakeCount) mResting = true;
}

void TimerTask::Wake() {
    {
        std::lock_guard lock(mMutex);
        ++mWakes;
        mResting = false;
    }
    mWake.notify_all();
}

void TimerTask::Run(int periodMs) {
    const auto period = std::chrono::milliseconds(periodMs);
    std::unique_lock lock(mMutex);
    for (;;) {
        mWake.wait(lock, [this] { return mStopRequested || !mResting; });
        if (mWake.wait_for(lock, period, [this] { return mStopRequested; })) return;
        lock.unlock();
        try {
            mProcedure();
        } catch (...) {
            auto error = std::current_exception();
            mRunning = false;
            PostToMainThread([error] { std::rethrow_exception(error); });
            return;
        }
        lock.lock();
    }
}
