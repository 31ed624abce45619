// Drags of this process without a pointer: each runs through a runner the test gives.
#pragma once

#include "LDragTask.h"

// Runs every drag started while it lives through the runner.
class ScopedDragRunner {
public:
    explicit ScopedDragRunner(LDragTask::Runner inRunner) : mPrevious(LDragTask::SetRunner(std::move(inRunner))) {}
    ~ScopedDragRunner() { LDragTask::SetRunner(std::move(mPrevious)); }
    ScopedDragRunner(const ScopedDragRunner&) = delete;
    ScopedDragRunner& operator=(const ScopedDragRunner&) = delete;

private:
    LDragTask::Runner mPrevious;
};
