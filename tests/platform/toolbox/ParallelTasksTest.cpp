#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "ParallelTasks.h"

TEST(ParallelTasks, EveryTaskRunsOnceOnTheThreadsAskedFor) {
    struct Case {
        std::size_t count;
        std::size_t threads;
    };
    for (const Case c : {Case{0, 4}, Case{1, 4}, Case{50, 1}, Case{50, 4}, Case{3, 8}}) {
        std::vector<std::atomic<int>> runs(c.count);
        std::mutex mutex;
        std::set<std::thread::id> threads;
        ParallelTasks::Run(
            c.count,
            [&](std::size_t i) {
                runs[i].fetch_add(1);
                std::lock_guard lock(mutex);
                threads.insert(std::this_thread::get_id());
            },
            c.threads);
        for (std::size_t i = 0; i < c.count; ++i) EXPECT_EQ(runs[i].load(), 1) << c.count << " task " << i;
        EXPECT_LE(threads.size(), std::min(c.threads, c.count)) << c.count;
        if (c.threads == 1 && c.count > 0) {
            EXPECT_EQ(*threads.begin(), std::this_thread::get_id()) << "one thread is the caller's";
        }
    }
}

TEST(ParallelTasks, AFailingTaskLetsTheOthersRunAndIsRethrownAfter) {
    std::atomic<int> ran{0};
    EXPECT_THROW(ParallelTasks::Run(
                     20,
                     [&](std::size_t i) {
                         ran.fetch_add(1);
                         if (i % 7 == 3) throw std::runtime_error("page failed");
                     },
                     4),
                 std::runtime_error);
    EXPECT_EQ(ran.load(), 20);
}

// The helpers wait for the next call rather than being made for each: beside busy cores a new thread
// starts milliseconds late, a waiting one at once.
TEST(ParallelTasks, TheHelpersOfOneCallServeTheNext) {
    // The system's thread numbers, which a new thread does not take again soon (library thread ids are
    // addresses that a new thread takes again at once).
    const auto helpersOf = [] {
        std::mutex mutex;
        std::set<pid_t> threads;
        std::atomic<int> waiting{0};
        ParallelTasks::Run(
            4,
            [&](std::size_t) {
                {
                    std::lock_guard lock(mutex);
                    threads.insert(gettid());
                }
                // Each task holds its thread until all four have one, so that four threads take part.
                waiting.fetch_add(1);
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
                while (waiting.load() < 4 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
            },
            4);
        threads.erase(gettid());
        return threads;
    };
    const std::set<pid_t> first = helpersOf();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(helpersOf(), first);
}
