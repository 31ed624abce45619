// The workers behind the export of many pages: results in item order whatever
// order the tasks end in, never more items started than the window allows
// beyond the one taken next, and a task that throws gives a failed result.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "COrderedWorkers.h"

using Workers = COrderedWorkers<std::string>;

TEST(OrderedWorkers, ResultsComeInOrderAndNoMoreThanTheWindowIsStartedAhead) {
    constexpr std::size_t kItems = 40;
    constexpr std::size_t kAhead = 3;
    std::atomic<std::size_t> taken{0};
    std::atomic<bool> overran{false};
    Workers workers(kItems, 4, kAhead, [&](std::size_t item) {
        // taken is noted just after TakeNext returns, so it may lag one item behind.
        if (item > taken.load() + kAhead) overran = true;
        // Later items of a window end first.
        std::this_thread::sleep_for(std::chrono::milliseconds(item % kAhead == 0 ? 6 : 1));
        return Workers::Result{true, std::to_string(item), {}};
    });
    for (std::size_t i = 0; i < kItems; ++i) {
        const Workers::Result result = workers.TakeNext();
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.value, std::to_string(i));
        taken = i + 1;
    }
    EXPECT_FALSE(overran.load()) << "an item was started beyond the window";
    EXPECT_FALSE(workers.TakeNext().ok) << "nothing past the last item";
}

TEST(OrderedWorkers, AThrowingTaskFailsItsItemAndLeavingEarlyJoinsTheThreads) {
    std::atomic<int> ran{0};
    {
        Workers workers(100, 2, 4, [&](std::size_t item) -> Workers::Result {
            ++ran;
            if (item == 1) throw std::runtime_error("no memory for the page");
            return Workers::Result{true, {}, {}};
        });
        EXPECT_TRUE(workers.TakeNext().ok);
        const Workers::Result failed = workers.TakeNext();
        EXPECT_FALSE(failed.ok);
        EXPECT_EQ(failed.error, "no memory for the page");
    }  // the caller stops at the failure: the rest is never started
    EXPECT_LE(ran.load(), 2 + 4);
}
