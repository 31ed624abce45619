// Independent tasks run at once for a caller that waits for them all: the
// calling thread and a few helper threads take the tasks one by one. The
// helpers are made once and wait, blocked, for the next call: a thread made for
// a call starts late beside busy cores (milliseconds, where a waiting one wakes
// in microseconds), and a blocked thread never wakes while the program rests.
#pragma once

#include <cstddef>
#include <functional>

namespace ParallelTasks {

// One thread per core, at least 1 and at most kMostThreads.
inline constexpr std::size_t kMostThreads = 8;
std::size_t DefaultThreads();

// Runs task(0) .. task(count - 1) on up to `threads` threads, this one among
// them, and returns when every task has ended. Where no helper can be had (none
// can be made, or another call is using them), this thread runs them all. The
// first exception a task throws is rethrown once the others have ended.
void Run(std::size_t count, const std::function<void(std::size_t)>& task, std::size_t threads = DefaultThreads());

}  // namespace ParallelTasks
