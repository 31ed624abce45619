// Runs one task per item on a few worker threads and hands the results over in
// item order: at most `ahead` items beyond the one taken next are started, so
// memory stays bounded by the items in flight, however many there are. Used by
// the export of many pages: pages are drawn and encoded on the workers while
// the caller writes the files one after the other.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class COrderedWorkers {
public:
    struct Result {
        bool ok = false;
        std::string bytes;
        std::string error;
    };
    using Task = std::function<Result(std::size_t item)>;

    // A task that throws gives a failed result with the exception's text.
    COrderedWorkers(std::size_t count, std::size_t threads, std::size_t ahead, Task task);
    // Starts nothing more, lets the running tasks end and joins the threads.
    ~COrderedWorkers();
    COrderedWorkers(const COrderedWorkers&) = delete;
    COrderedWorkers& operator=(const COrderedWorkers&) = delete;

    // Waits for the result of the next item, in order from 0.
    Result TakeNext();

    // A few threads: the processor's cores, at most kMaxThreads, at least 1.
    static std::size_t DefaultThreads();
    static constexpr std::size_t kMaxThreads = 4;

private:
    void Work();
    Result RunTask(std::size_t item);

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
