/*
 * Checks the periodic task thread and the small lock beside it. A task runs its procedure on a
 * thread of its own, either by period in milliseconds or when a watched descriptor has input,
 * until it is stopped or the procedure throws. Passes report through atomics, since the test
 * thread reads them while the task runs. Waits poll for a condition, and fixed sleeps appear only
 * where nothing more should happen.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "Eventually.h"
#include "MainThreadCall.h"
#include "ThreadScheduling.h"
#include "TimerTask.h"
#include "UniqueFd.h"

namespace {

using namespace std::chrono_literals;

// The calling thread's time slice in nanoseconds, as the kernel shows it; 0 where it does not.
long long ThisThreadsSliceNs() {
    std::ifstream sched("/proc/thread-self/sched");
    for (std::string line; std::getline(sched, line);)
        if (line.starts_with("se.slice")) return std::stoll(line.substr(line.find(':') + 1));
    return 0;
}

}  // namespace

TEST(TaskLock, SecondTakerSeesTheBitHeld) {
    TaskLock lock;
    // Both calls return the state from before: the first taker gets false and owns the bit, and
    // the first clear gets true.
    EXPECT_FALSE(lock.TestAndSet());
    EXPECT_TRUE(lock.TestAndSet());
    EXPECT_TRUE(lock.IsSet());
    EXPECT_TRUE(lock.TestAndClear());
    EXPECT_FALSE(lock.TestAndClear());
    EXPECT_FALSE(lock.IsSet());
}

TEST(TimerTask, RunsAgainAndAgainOnItsOwnThreadUntilStopped) {
    std::atomic<int> passes{0};
    // Starts true and can only fall, so a single pass on the test's thread is enough to fail.
    std::atomic<bool> onOtherThread{true};
    const auto mainId = std::this_thread::get_id();
    TimerTask task([&] {
        if (std::this_thread::get_id() == mainId) onOtherThread = false;
        ++passes;
    });
    EXPECT_FALSE(task.IsRunning());
    task.Start(2);
    EXPECT_TRUE(task.IsRunning());
    ASSERT_TRUE(Eventually([&] { return passes >= 3; }));
    task.Stop();
    EXPECT_FALSE(task.IsRunning());
    const int atStop = passes;
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(passes, atStop) << "a pass ran after Stop returned";
    EXPECT_TRUE(onOtherThread);
}

TEST(TimerTask, StopWaitsForAPassInProgress) {
    std::atomic<bool> inside{false};
    std::atomic<bool> finished{false};
    TimerTask task([&] {
        inside = true;
        std::this_thread::sleep_for(30ms);
        finished = true;
    });
    task.Start(1);
    // Waiting for the flag makes Stop arrive while the pass is in its 30 ms sleep.
    ASSERT_TRUE(Eventually([&] { return inside.load(); }));
    task.Stop();
    EXPECT_TRUE(finished) << "Stop returned while the procedure was still running";
}

TEST(TimerTask, StartOnARunningTaskRestartsItAndRefusesABadPeriod) {
    std::atomic<int> passes{0};
    TimerTask task([&] { ++passes; });
    task.Start(1000);
    // The long period would bring passes a second apart; the restart replaces it with one of a
    // millisecond.
    task.Start(1);
    ASSERT_TRUE(Eventually([&] { return passes >= 2; }));
    EXPECT_THROW(task.Start(0), std::invalid_argument);
    EXPECT_TRUE(task.IsRunning()) << "a refused start leaves the task as it was";
}

TEST(TimerTask, AnEscapingExceptionEndsTheTaskAndReachesTheMainThread) {
    DrainMainThreadCalls();
    std::atomic<int> passes{0};
    TimerTask task([&] {
        ++passes;
        throw std::runtime_error("port vanished");
    });
    task.Start(1);
    // The exception is caught on the task's thread and posted as a call, which throws it again
    // when the queue is drained here.
    ASSERT_TRUE(Eventually([] { return MainThreadCallsPending(); }));
    EXPECT_THROW(DrainMainThreadCalls(), std::runtime_error);
    std::this_thread::sleep_for(10ms);
    // The 10 ms would have had room for several more passes at this period.
    EXPECT_EQ(passes, 1);
    EXPECT_FALSE(task.IsRunning());
    task.Stop();
}

TEST(TimerTask, InputOnTheWakeDescriptorRunsAPassAtOnceAndAHangUpOnlyStopsTheWatch) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // Declared before the tasks and so destroyed after them: the descriptors stay open as long as
    // a task may use them.
    UniqueFd reading(ends[0]), writing(ends[1]);
    std::atomic<int> passes{0};
    TimerTask task([&] {
        char byte = 0;
        if (::read(reading.Get(), &byte, 1) == 1) ++passes;
    });
    // With a period of 60000 ms only the watched descriptor can bring a pass within the wait.
    task.Start(60000, reading.Get());
    ASSERT_EQ(::write(writing.Get(), "x", 1), 1);
    EXPECT_TRUE(Eventually([&] { return passes == 1; })) << "a minute's period, but the byte was read";
    // Each pass reads one byte, so two bytes need two passes and the count goes from 1 to 3.
    ASSERT_EQ(::write(writing.Get(), "yz", 2), 2);
    EXPECT_TRUE(Eventually([&] { return passes == 3; })) << "what is left after a pass is read too";

    // While the descriptor is watched and quiet, a short period brings no passes.
    std::atomic<int> wakes{0};
    // This task never reads. It watches the same pipe, which is empty by now because the first
    // task took all three bytes.
    TimerTask counting([&] { ++wakes; });
    counting.Start(5, reading.Get());
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(wakes, 0) << "an idle watched descriptor lets the task sleep";

    // A descriptor that hangs up stays readable for ever: the task must not spin on it, and the
    // period paces it from then on.
    const auto hungUp = std::chrono::steady_clock::now();
    // Closing the only write end hangs up the pipe.
    writing.Reset();
    EXPECT_TRUE(Eventually([&] { return wakes >= 3; })) << "the period paces the passes once the watch ends";
    counting.Stop();
    const auto spentMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - hungUp);
    // At a 5 ms period, 15 ms allow 15 / 5 + 1 = 4 passes; the extra one is for a pass right at
    // the hang-up. A spinning task would go far beyond that.
    EXPECT_LE(wakes, spentMs.count() / 5 + 1);
    task.Stop();
}

// An input thread asks for a short slice; it must keep running its passes, keep the nice value the program
// was started with (tests run niced), and, where the kernel grants such requests, hold the slice.
TEST(TimerTask, APromptTasksThreadHoldsAShortSliceAndItsNiceValue) {
    long long probeSlice = 0;
    bool granted = false;
    // The probe runs on a thread of its own, so the request does not change the test thread's
    // scheduling, and shows what this kernel really grants.
    std::thread([&] {
        granted = ThreadScheduling::RequestShortSlice();
        probeSlice = ThisThreadsSliceNs();
    }).join();
    const int nice = ::getpriority(PRIO_PROCESS, 0);
    // -100 lies outside the nice range of -20 to 19, so a value that was never stored cannot pass
    // for a real one.
    std::atomic<int> passes{0}, passNice{-100};
    std::atomic<long long> passSlice{0};
    TimerTask task(
        [&] {
            passSlice = ThisThreadsSliceNs();
            passNice = ::getpriority(PRIO_PROCESS, 0);
            // Counted last, so that once a pass is seen its slice and nice value are already
            // stored.
            ++passes;
        },
        TimerTask::Urgency::kPrompt);
    task.Start(1);
    EXPECT_TRUE(Eventually([&] { return passes >= 3; }));
    task.Stop();
    EXPECT_EQ(passNice, nice);
    const long long asked = std::chrono::nanoseconds(ThreadScheduling::kInputSlice).count();
    // The slice is compared only if the probe was granted it and the kernel showed the same
    // number; otherwise the test just logs what it found.
    if (granted && probeSlice == asked)
        EXPECT_EQ(passSlice, asked);
    else
        GTEST_LOG_(INFO) << "this kernel keeps its own slice (" << probeSlice << " ns)";
}
