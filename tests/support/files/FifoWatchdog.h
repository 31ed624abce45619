// Watches FIFOs that no one writes while a test makes the program read what
// they are named as: a reader that waits on one is let go (a writer opens the
// FIFO and leaves at once, so the reader's open returns and its read ends)
// once a deadline far beyond any read's time has passed, so that the test
// fails where it would otherwise hang. The test then asks whether it had to.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace TestSupport {

class StFifoWatchdog {
public:
    explicit StFifoWatchdog(std::vector<std::filesystem::path> inFifos)
        : mFifos(std::move(inFifos)), mThread([this] { Watch(); }) {}
    ~StFifoWatchdog() {
        {
            std::lock_guard lock(mMutex);
            mDone = true;
        }
        mWake.notify_all();
        mThread.join();
    }
    StFifoWatchdog(const StFifoWatchdog&) = delete;
    StFifoWatchdog& operator=(const StFifoWatchdog&) = delete;

    // Whether a reader waited on a FIFO until the deadline.
    bool HadToLetGo() {
        std::lock_guard lock(mMutex);
        return mLetGo;
    }

private:
    void Watch() {
        using namespace std::chrono_literals;
        std::unique_lock lock(mMutex);
        if (mWake.wait_for(lock, 30s, [this] { return mDone; })) return;
        mLetGo = true;
        // Until the test is done: the reader may open a FIFO again, or another one after it.
        while (!mWake.wait_for(lock, 10ms, [this] { return mDone; })) {
            for (const std::filesystem::path& fifo : mFifos) {
                const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (writer >= 0) ::close(writer);
            }
        }
    }

    std::vector<std::filesystem::path> mFifos;
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mDone = false;
    bool mLetGo = false;
    std::thread mThread;
};

}  // namespace TestSupport
