// Independent tasks run at once for a caller that waits for them all: the
// calling thread and a few threads made for the call take the tasks one by
// one. No thread outlives the call, so nothing stays behind to wake while the
// program rests.
#pragma once

#include <cstddef>
#include <functional>

namespace ParallelTasks {

// One thread per core, at least 1 and at most kMostThreads.
inline constexpr std::size_t kMostThreads = 8;
std::size_t DefaultThreads();

// Runs task(0) .. task(count - 1) on up to `threads` threads, this one among
// them, and returns when every task has ended. Where no thread can be made,
// this thread runs them all. The first exception a task throws is rethrown
// once the others have ended.
void Run(std::size_t count, const std::function<void(std::size_t)>& task, std::size_t threads = DefaultThreads());

}  // namespace ParallelTasks
