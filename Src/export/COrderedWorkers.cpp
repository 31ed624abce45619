/*
 * Worker threads claim item numbers from a shared counter, run the task with the mutex released
 * and park results in a map, from which TakeNext hands them out in item order. The counters, map
 * and stop flag change only under the mutex, and one condition variable wakes both sides.
 */
#include "COrderedWorkers.h"

#include <algorithm>
#include <exception>

COrderedWorkers::COrderedWorkers(std::size_t count, std::size_t threads, std::size_t ahead, Task task)
    : mCount(count), mAhead(std::max<std::size_t>(ahead, 1)), mTask(std::move(task)) {
    const std::size_t made = std::min(std::max<std::size_t>(threads, 1), std::max<std::size_t>(count, 1));
    mThreads.reserve(made);
    for (std::size_t i = 0; i < made; ++i) mThreads.emplace_back([this] { Work(); });
}

COrderedWorkers::~COrderedWorkers() {
    {
        // Set under the lock, so no worker can miss the wake-up between testing the flag and going
        // to sleep.
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mChanged.notify_all();
    for (std::thread& thread : mThreads) thread.join();
}

std::size_t COrderedWorkers::DefaultThreads() {
    // hardware_concurrency may answer 0, which the clamp turns into 1.
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp<std::size_t>(cores, 1, kMaxThreads);
}

COrderedWorkers::Result COrderedWorkers::RunTask(std::size_t item) {
    try {
        return mTask(item);
    } catch (const std::exception& e) {
        return Result{false, {}, e.what()};
    } catch (...) {
        return Result{false, {}, "the page could not be made"};
    }
}

void COrderedWorkers::Work() {
    std::unique_lock lock(mMutex);
    for (;;) {
        // With mAhead 2 and nothing taken, items 0 and 1 start; item 2 waits until TakeNext raises
        // mNextToTake to 1.
        mChanged.wait(lock,
                      [this] { return mStopping || mNextToStart >= mCount || mNextToStart < mNextToTake + mAhead; });
        if (mStopping || mNextToStart >= mCount) return;
        const std::size_t item = mNextToStart++;
        lock.unlock();
        Result result = RunTask(item);
        lock.lock();
        mDone.emplace(item, std::move(result));
        mChanged.notify_all();
    }
}

COrderedWorkers::Result COrderedWorkers::TakeNext() {
    std::unique_lock lock(mMutex);
    const std::size_t item = mNextToTake;
    if (item >= mCount) return Result{false, {}, "no such page"};
    mChanged.wait(lock, [&] { return mDone.count(item) != 0; });
    Result result = std::move(mDone.at(item));
    mDone.erase(item);
    ++mNextToTake;
    lock.unlock();
    mChanged.notify_all();
    return result;
}
