// Runs the program's event loop until a condition holds or a deadline
// passes, for tests and benchmarks. At rest a pass of the loop sleeps until
// the soonest periodical, which may be seconds away, and what the condition
// looks at may send no event: a timer wakes the loop at the deadline. A
// coarse timer may fire early, before the deadline the wait compares with, and
// the pass after it would sleep on: this one is precise, and fired early all
// the same it waits again for the rest.
#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

#include "LApplication.h"
#include "MainThreadCall.h"

namespace ProgramWait {

template <class Done>
bool RunUntil(LApplication& inApp, Done inDone, std::chrono::milliseconds inLimit) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + inLimit;
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    QObject::connect(&wake, &QTimer::timeout, [&] {
        WakeMainThread();
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() > 0) wake.start(left);
    });
    wake.start(inLimit);
    bool done = inDone();
    while (!done && Clock::now() < deadline) {
        inApp.ProcessNextEvent();
        done = inDone();
    }
    return done;
}

}  // namespace ProgramWait
