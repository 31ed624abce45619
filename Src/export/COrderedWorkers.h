// Runs one task per item on a few worker threads and hands the results over in
// item order: at most `ahead` items beyond the one taken next are started, so
// memory stays bounded by the items in flight, however many there are. Used by
// the export of many pages: pages are drawn, encoded and written to files not
// yet named on the workers, while the caller names the files one after the other.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

template <class Value>
class COrderedWorkers {
public:
    struct Result {
        bool ok = false;
        Value value{};
        std::string error;
    };
    using Task = std::function<Result(std::size_t item)>;

    // A task that throws gives a failed result with the exception's text.
    COrderedWorkers(std::size_t count, std::size_t threads, std::size_t ahead, Task task)
        : mCount(count), mAhead(std::max<std::size_t>(ahead, 1)), mTask(std::move(task)) {
        const std::size_t made = std::min(std::max<std::size_t>(threads, 1), std::max<std::size_t>(count, 1));
        mThreads.reserve(made);
        for (std::size_t i = 0; i < made; ++i) mThreads.emplace_back([this] { Work(); });
    }

    // Starts nothing more, lets the running tasks end and joins the threads;
    // the results not taken go with it.
    ~COrderedWorkers() {
        {
            std::lock_guard lock(mMutex);
            mStopping = true;
        }
        mChanged.notify_all();
        for (std::thread& thread : mThreads) thread.join();
    }
    COrderedWorkers(const COrderedWorkers&) = delete;
    COrderedWorkers& operator=(const COrderedWorkers&) = delete;

    // Waits for the result of the next item, in order from 0.
    Result TakeNext() {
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

private:
    void Work() {
        std::unique_lock lock(mMutex);
        for (;;) {
            mChanged.wait(
                lock, [this] { return mStopping || mNextToStart >= mCount || mNextToStart < mNextToTake + mAhead; });
            if (mStopping || mNextToStart >= mCount) return;
            const std::size_t item = mNextToStart++;
            lock.unlock();
            Result result = RunTask(item);
            lock.lock();
            mDone.emplace(item, std::move(result));
            mChanged.notify_all();
        }
    }

    Result RunTask(std::size_t item) {
        try {
            return mTask(item);
        } catch (const std::exception& e) {
            return Result{false, {}, e.what()};
        } catch (...) {
            return Result{false, {}, "the page could not be made"};
        }
    }

    const std::size_t mCount;
    const std::size_t mAhead;
    Task mTask;
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::size_t mNextToStart = 0;
    std::size_t mNextToTake = 0;
    bool mStopping = false;
    std::map<std::size_t, Result> mDone;
    std::vector<std::thread> mThreads;
};

namespace OrderedWorkers {

// A thread per core, at least 1 and at most kMaxThreads: each holds a page's pixels and encodings.
constexpr std::size_t kMaxThreads = 16;
inline std::size_t DefaultThreads() {
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMaxThreads);
}

}  // namespace OrderedWorkers
