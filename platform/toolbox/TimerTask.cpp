/*
 * Runs a procedure repeatedly on its own thread, paced by a period or by a descriptor's input.
 * Each turn of Run first sits out any rest, then waits, then makes one pass; a stop request or an
 * escaping exception ends the loop. Stop and Wake reach the sleeping thread through event
 * descriptors that poll watches, while the resting flag and its wake count are settled under one
 * mutex.
 */
#include "TimerTask.h"

#include <poll.h>
#include <sys/eventfd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <system_error>

#include "MainThreadCall.h"
#include "ThreadScheduling.h"

TimerTask::TimerTask(Procedure procedure, Urgency urgency) : mProcedure(std::move(procedure)), mUrgency(urgency) {}

TimerTask::~TimerTask() { Stop(); }

void TimerTask::Start(int periodMs, int wakeFd) {
    if (periodMs <= 0) throw std::invalid_argument("TimerTask period must be above 0 ms");
    Stop();
    mStop.Reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    mWakeUp.Reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!mStop.IsOpen() || !mWakeUp.IsOpen()) throw std::system_error(errno, std::generic_category(), "TimerTask");
    {
        std::lock_guard lock(mRestMutex);
        mResting = false;
    }
    // Set before the thread exists, so a first pass that throws can clear it without being
    // overwritten.
    mRunning = true;
    mThread = std::thread([this, periodMs, wakeFd] { Run(periodMs, wakeFd); });
}

void TimerTask::Stop() {
    // Tests the thread rather than mRunning, because a task ended by an exception still has to be
    // joined.
    if (!mThread.joinable()) return;
    if (IsTaskThread()) throw std::logic_error("TimerTask::Stop called from inside its own procedure");
    const std::uint64_t one = 1;
    // The counter cannot be full: it is raised once per start.
    (void)!::write(mStop.Get(), &one, sizeof one);
    mThread.join();
    mRunning = false;
}

TimerTask::WaitEnd TimerTask::Wait(int timeoutMs, int& ioWakeFd) {
    using Clock = std::chrono::steady_clock;
    // While a descriptor is watched only its input ends the wait; the time counts from when it is
    // no longer watched.
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        pollfd fds[2] = {{mStop.Get(), POLLIN, 0}, {ioWakeFd, POLLIN, 0}};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        const bool watching = ioWakeFd >= 0;
        const int ready = ::poll(fds, watching ? 2 : 1, watching ? -1 : int(std::max<long long>(left, 0)));
        if (ready < 0 && errno == EINTR) continue;
        // Checked before time and input, so a stop request wins when several are ready.
        if (fds[0].revents != 0) return WaitEnd::kStop;
        if (ready <= 0) return WaitEnd::kTime;
        if ((fds[1].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
            // Run passes its own variable by reference, so the descriptor stays unwatched in later
            // waits too.
            ioWakeFd = -1;
            deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
            continue;
        }
        // The input is not read here; if the procedure leaves it unread, the next wait ends at
        // once.
        return WaitEnd::kInput;
    }
}

void TimerTask::RestUnlessWokenSince(UInt32 inWakeCount) {
    std::lock_guard lock(mRestMutex);
    // If the count moved from 5 to 6 since the procedure looked, a wake came meanwhile and the
    // task stays awake.
    if (mWakes.load() == inWakeCount) mResting = true;
}

void TimerTask::Wake() {
    std::lock_guard lock(mRestMutex);
    ++mWakes;
    mResting = false;
    const std::uint64_t one = 1;
    if (mWakeUp.IsOpen()) (void)!::write(mWakeUp.Get(), &one, sizeof one);
}

bool TimerTask::Rest() {
    for (;;) {
        {
            std::lock_guard lock(mRestMutex);
            if (!mResting) return false;
        }
        pollfd fds[2] = {{mStop.Get(), POLLIN, 0}, {mWakeUp.Get(), POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) return false;
        if (fds[0].revents != 0) return true;
        std::uint64_t count = 0;
        // Empties the counter so the next poll can sleep; the loop then rechecks mResting, as the
        // count may be left from an earlier wake.
        if (fds[1].revents != 0) (void)!::read(mWakeUp.Get(), &count, sizeof count);
    }
}

bool TimerTask::Pass() {
    try {
        mProcedure();
        return true;
    } catch (...) {
        auto error = std::current_exception();
        mRunning = false;
        PostToMainThread([error] { std::rethrow_exception(error); });
        return false;
    }
}

void TimerTask::Run(int periodMs, int wakeFd) {
    if (mUrgency == Urgency::kPrompt) ThreadScheduling::RequestShortSlice();
    for (;;) {
        if (Rest()) return;
        const WaitEnd end = Wait(periodMs, wakeFd);
        if (end == WaitEnd::kStop || !Pass()) return;
    }
}
