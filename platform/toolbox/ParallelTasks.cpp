#include "ParallelTasks.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace ParallelTasks {
namespace {

// One call's tasks, taken one by one by the caller and the helpers that join it.
struct SJob {
    SJob(std::size_t inCount, const std::function<void(std::size_t)>& inTask) : count(inCount), task(inTask) {}

    void Work() {
        for (std::size_t i; (i = next.fetch_add(1)) < count;) {
            try {
                task(i);
            } catch (...) {
                std::lock_guard lock(failureMutex);
                if (!failure) failure = std::current_exception();
            }
        }
    }

    const std::size_t count;
    const std::function<void(std::size_t)>& task;
    std::atomic<std::size_t> next{0};
    std::mutex failureMutex;
    std::exception_ptr failure;
};

// The helper threads, made as calls first need them and then waiting for the next call. They are
// never ended: the process ends them, wherever they wait.
class CHelpers {
public:
    static CHelpers& Get() {
        static CHelpers& sHelpers = *new CHelpers;
        return sHelpers;
    }

    // Offers the job to up to inSeats helpers, making those missing; false while another call's job
    // is open.
    bool Open(SJob& inJob, std::size_t inSeats) {
        std::lock_guard lock(mMutex);
        if (mJob != nullptr) return false;
        mJob = &inJob;
        mSeats = inSeats;
        try {
            while (mMade < inSeats) {
                std::thread(&CHelpers::Serve, this).detach();
                ++mMade;
            }
        } catch (const std::system_error&) {
            // The helpers made so far and the caller share the tasks.
        }
        for (std::size_t i = 0; i < inSeats; ++i) mWork.notify_one();
        return true;
    }

    // No helper joins the job any more; returns once those that joined have left it.
    void Close() {
        std::unique_lock lock(mMutex);
        mJob = nullptr;
        mSeats = 0;
        mLeft.wait(lock, [this] { return mJoined == 0; });
    }

private:
    CHelpers() = default;

    void Serve() {
        std::unique_lock lock(mMutex);
        for (;;) {
            mWork.wait(lock, [this] { return mJob != nullptr && mSeats > 0; });
            SJob* job = mJob;
            --mSeats;
            ++mJoined;
            lock.unlock();
            job->Work();
            lock.lock();
            if (--mJoined == 0) mLeft.notify_all();
        }
    }

    std::mutex mMutex;
    std::condition_variable mWork;
    std::condition_variable mLeft;
    SJob* mJob = nullptr;
    std::size_t mSeats = 0;   // helpers the open job still takes
    std::size_t mJoined = 0;  // helpers working on it
    std::size_t mMade = 0;
};

}  // namespace

std::size_t DefaultThreads() { return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMostThreads); }

void Run(std::size_t count, const std::function<void(std::size_t)>& task, std::size_t threads) {
    SJob job(count, task);
    const std::size_t seats = count == 0 ? 0 : std::min(std::max<std::size_t>(threads, 1), count) - 1;
    const bool helped = seats > 0 && CHelpers::Get().Open(job, seats);
    job.Work();
    if (helped) CHelpers::Get().Close();
    if (job.failure) std::rethrow_exception(job.failure);
}

}  // namespace ParallelTasks
