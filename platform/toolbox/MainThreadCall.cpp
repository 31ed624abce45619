#include "MainThreadCall.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Set while the program starts, before main runs, on the thread that runs main.
const std::thread::id gMainThread = std::this_thread::get_id();

struct MainThreadQueue {
    std::mutex mutex;
    std::deque<std::function<void()>> calls;
    // Published whole and swapped, so a waker read on an input thread is never
    // half-assigned.
    std::atomic<std::shared_ptr<const std::function<void()>>> waker;
};

MainThreadQueue& Queue() {
    static MainThreadQueue queue;
    return queue;
}

}  // namespace

void PostToMainThread(std::function<void()> call) {
    if (!call) return;
    {
        std::lock_guard lock(Queue().mutex);
        Queue().calls.push_back(std::move(call));
    }
    WakeMainThread();
}

void DrainMainThreadCalls() {
    auto& queue = Queue();
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(queue.mutex);
        batch.swap(queue.calls);
    }
    while (!batch.empty()) {
        auto call = std::move(batch.front());
        batch.pop_front();
        try {
            call();
        } catch (...) {
            // Put back what did not run yet, in front of anything posted meanwhile.
            std::lock_guard lock(queue.mutex);
            queue.calls.insert(queue.calls.begin(), std::make_move_iterator(batch.begin()),
                               std::make_move_iterator(batch.end()));
            throw;
        }
    }
}

bool MainThreadCallsPending() {
    std::lock_guard lock(Queue().mutex);
    return !Queue().calls.empty();
}

void SetMainThreadWaker(std::function<void()> waker) {
    auto published = waker ? std::make_shared<const std::function<void()>>(std::move(waker)) : nullptr;
    Queue().waker.store(std::move(published));
}

void WakeMainThread() {
    auto waker = Queue().waker.load();
    if (waker) (*waker)();
}

bool IsMainThread() { return std::this_thread::get_id() == gMainThread; }
