/*
 * A single worker thread sleeps on a condition variable and runs the stored action once its
 * deadline has passed. Start, Cancel and the destructor change the shared state under the mutex
 * and then wake the worker, which looks at all of it again on each turn of its loop.
 */
#include "CPenRestoreTask.h"

#include <cstdio>
#include <exception>

CPenRestoreTask::CPenRestoreTask(Action act, std::chrono::milliseconds delay)
    : mAct(std::move(act)), mDelay(delay), mThread([this] { Run(); }) {}

// The join waits for an action already running, so the task must not be destroyed from inside its
// own action.
CPenRestoreTask::~CPenRestoreTask() {
    {
        std::lock_guard lock(mMutex);
        mQuit = true;
    }
    mWake.notify_all();
    mThread.join();
}

void CPenRestoreTask::Start(EBoardAction action) {
    {
        std::lock_guard lock(mMutex);
        mPending = true;
        mAction = action;
        mDue = std::chrono::steady_clock::now() + mDelay;
    }
    mWake.notify_all();
}

void CPenRestoreTask::Cancel() {
    {
        std::lock_guard lock(mMutex);
        mPending = false;
    }
    mWake.notify_all();
}

bool CPenRestoreTask::IsPending() {
    std::lock_guard lock(mMutex);
    return mPending;
}

void CPenRestoreTask::Run() {
    std::unique_lock lock(mMutex);
    while (!mQuit) {
        if (!mPending) {
            mWake.wait(lock);
            continue;
        }
        // Checked again after every wake, because Start may have moved the deadline.
        if (std::chrono::steady_clock::now() < mDue) {
            mWake.wait_until(lock, mDue);
            continue;
        }
        // Cleared before unlocking, so that a Start made while the action runs stays armed for the
        // next turn.
        mPending = false;
        const EBoardAction action = mAction;
        // The action runs unlocked and may itself call Start or Cancel.
        lock.unlock();
        // An exception leaving the thread function would end the whole program.
        try {
            mAct(action);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "\npen return failed: %s", e.what());
        } catch (...) {
            std::fprintf(stderr, "\npen return failed");
        }
        lock.lock();
    }
}
