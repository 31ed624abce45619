// How the kernel schedules the calling thread. A thread that sleeps most of
// the time and must answer at once when woken (a device's input thread) asks
// for a short time slice: on a machine whose cores are all busy, the kernel
// then lets it run as soon as it wakes rather than once the running task's
// slice is over.
#pragma once

#include <chrono>

namespace ThreadScheduling {

// The slice an input thread asks for: a pass of it fits in well under that.
inline constexpr std::chrono::microseconds kInputSlice{100};

// Asks for a time slice of about `slice` for the calling thread, keeping its
// policy and nice value; needs no privilege. False where the kernel refuses it
// (the first refusal goes to the diagnostic log); kernels that do not know the
// request ignore it, and the thread is scheduled as before.
bool RequestShortSlice(std::chrono::microseconds slice = kInputSlice);

}  // namespace ThreadScheduling
