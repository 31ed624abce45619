/*
 * Checks the queue that carries calls from other threads to the main thread. Posting stores a call
 * and wakes the pump; draining runs what was queued when it began, in order, on the calling
 * thread. The queue is shared by the whole process, so each test drains it first.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "MainThreadCall.h"

TEST(MainThreadCall, RunsCallsInOrderAndLeavesLatePostsForTheNextDrain) {
    DrainMainThreadCalls();
    std::vector<int> order;
    PostToMainThread([&] { order.push_back(1); });
    PostToMainThread([&] {
        order.push_back(2);
        PostToMainThread([&] { order.push_back(3); });
    });
    DrainMainThreadCalls();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(MainThreadCallsPending());
    DrainMainThreadCalls();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(MainThreadCallsPending());
}

TEST(MainThreadCall, AThrowingCallKeepsTheRestQueued) {
    DrainMainThreadCalls();
    std::vector<int> order;
    PostToMainThread([&] { order.push_back(1); });
    PostToMainThread([] { throw std::runtime_error("reported by the event loop"); });
    PostToMainThread([&] { order.push_back(3); });
    // The throwing call is itself taken off the queue: the next drain runs only the third.
    EXPECT_THROW(DrainMainThreadCalls(), std::runtime_error);
    EXPECT_EQ(order, (std::vector<int>{1}));
    DrainMainThreadCalls();
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

TEST(MainThreadCall, EveryPostFromManyThreadsArrivesAndWakesThePump) {
    DrainMainThreadCalls();
    std::atomic<int> wakes{0};
    SetMainThreadWaker([&] { ++wakes; });
    int ran = 0;  // touched only by the drain, on this thread
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t)
        posters.emplace_back([&] {
            for (int i = 0; i < 250; ++i) PostToMainThread([&] { ++ran; });
        });
    for (auto& poster : posters) poster.join();
    DrainMainThreadCalls();
    // The waker refers to the local counter, so it must be removed before this test returns.
    SetMainThreadWaker(nullptr);
    EXPECT_EQ(ran, 1000);
    // One wake for each post: 4 threads times 250.
    EXPECT_EQ(wakes, 1000);
    WakeMainThread();  // no waker installed: nothing happens
}
