#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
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
