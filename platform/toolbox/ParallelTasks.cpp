#include "ParallelTasks.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace ParallelTasks {

std::size_t DefaultThreads() { return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMostThreads); }

void Run(std::size_t count, const std::function<void(std::size_t)>& task, std::size_t threads) {
    std::atomic<std::size_t> next{0};
    std::mutex failureMutex;
    std::exception_ptr failure;
    auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < count;) {
            try {
                task(i);
            } catch (...) {
                std::lock_guard lock(failureMutex);
                if (!failure) failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> helpers;
    const std::size_t wanted = std::min(std::max<std::size_t>(threads, 1), count) - (count == 0 ? 0 : 1);
    helpers.reserve(wanted);
    try {
        for (std::size_t i = 0; i < wanted; ++i) helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // The threads made so far and this one share the tasks.
    }
    work();
    for (std::thread& helper : helpers) helper.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace ParallelTasks
