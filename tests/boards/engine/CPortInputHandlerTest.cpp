/*
 * Checks the thread that reads a port for its input handler: when it runs, what it passes to the
 * parser, and how it shares the port with the main thread. SetInputHandler gives the handler to
 * the port, which starts it whenever the port is open and deletes it when another takes its place.
 * The parser callback runs on the handler's thread, so what it shares with the test is atomic or
 * guarded by a mutex. Stop ends the passes before the captured locals go away.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "EngineFixtures.h"
#include "Eventually.h"

namespace {

using namespace std::chrono_literals;

}  // namespace

TEST(CPortInputHandler, ParsesWhatArrivesOnItsOwnThreadAndNothingWhenNothingCame) {
    FakeSerialPort port;
    std::mutex mutex;
    std::string parsed;
    std::atomic<int> calls{0};
    std::atomic<bool> onMainThread{false};
    const auto mainId = std::this_thread::get_id();
    auto* handler = new TestInputHandler(&port, [&](unsigned char* data, int length) {
        std::lock_guard lock(mutex);
        if (std::this_thread::get_id() == mainId) onMainThread = true;
        parsed.append(reinterpret_cast<char*>(data), size_t(length));
        ++calls;
    });
    port.SetInputHandler(handler);
    EXPECT_FALSE(handler->IsStarted()) << "the port is closed: the handler waits";
    ASSERT_TRUE(port.Start());
    EXPECT_TRUE(handler->IsStarted());
    // Three reads of an empty port prove that the thread is running, so the zero calls below mean
    // that the parser was skipped and not that nothing had happened yet.
    ASSERT_TRUE(Eventually([&] { return port.reads >= 3; }));
    EXPECT_EQ(calls, 0) << "a pass that reads nothing must not call the parser";

    port.Feed("PD 1234,5678\r");
    ASSERT_TRUE(Eventually([&] { return calls >= 1; }));
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(parsed, "PD 1234,5678\r");
    }
    EXPECT_FALSE(onMainThread);

    port.Stop();
    EXPECT_FALSE(handler->IsStarted());
    const int readsAtStop = port.reads;
    port.Feed("late");
    std::this_thread::sleep_for(60ms);
    EXPECT_EQ(port.reads, readsAtStop) << "no pass after Stop";
}

TEST(CPortInputHandler, ASynchronousPassDuringAThreadPassReturnsAtOnce) {
    FakeSerialPort port;
    std::mutex mutex;
    std::condition_variable changed;
    bool inside = false, release = false;
    // Holds the handler's thread inside a pass until the test sets release, so that Idle meets a
    // pass in progress. The wait gives up the mutex, which lets the test look at inside.
    auto* handler = new TestInputHandler(&port, [&](unsigned char*, int) {
        std::unique_lock lock(mutex);
        inside = true;
        changed.notify_all();
        changed.wait(lock, [&] { return release; });
    });
    port.SetInputHandler(handler);
    ASSERT_TRUE(port.Start());
    port.Feed("x");
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, 5s, [&] { return inside; }));
    }
    port.Feed("y");
    const int reads = port.reads;
    port.Idle();  // would deadlock or read "y" if the lock did not hold
    EXPECT_EQ(port.reads, reads);
    {
        std::lock_guard lock(mutex);
        // Stays true, so a later call for "y" goes straight through.
        release = true;
    }
    changed.notify_all();
    // The callback refers to locals declared after the port, which are destroyed before it, so the
    // thread must end here.
    port.Stop();
}

TEST(CPortInputHandler, StartOnARunningHandlerStartsItAfresh) {
    FakeSerialPort port;
    auto* handler = new TestInputHandler(&port);
    port.SetInputHandler(handler);
    ASSERT_TRUE(port.Start());
    EXPECT_EQ(handler->starts, 1);
    handler->Start();
    EXPECT_EQ(handler->starts, 2) << "the parser is reset again";
    const int reads = port.reads;
    EXPECT_TRUE(Eventually([&] { return port.reads > reads; })) << "the restarted task runs";
    port.Stop();
}

TEST(CPortInputHandler, ReplacingTheHandlerStopsAndDeletesTheOldOne) {
    FakeSerialPort port;
    ASSERT_TRUE(port.Start());
    // Static because a local class cannot use the automatic variables of the function around it.
    static std::atomic<int> deleted{0};
    struct Counted : TestInputHandler {
        using TestInputHandler::TestInputHandler;
        ~Counted() override { ++deleted; }
    };
    auto* first = new Counted(&port);
    port.SetInputHandler(first);
    EXPECT_TRUE(first->IsStarted()) << "an open port starts its new handler";
    port.SetInputHandler(new Counted(&port));
    EXPECT_EQ(deleted, 1);
    // Setting no handler also deletes the current one, which makes the second deletion.
    port.SetInputHandler(nullptr);
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(port.GetInputHandler(), nullptr);
}
