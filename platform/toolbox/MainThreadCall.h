// Calls handed to the main thread from other threads: posted from any thread,
// run by the event pump in the order posted.
// Posting returns at once; the caller never waits for the main thread.
#pragma once

#include <functional>

// Queues a call for the main thread and wakes the event pump. Any thread.
void PostToMainThread(std::function<void()> call);

// Runs the calls queued so far, oldest first; calls posted meanwhile wait for
// the next drain. An exception thrown by a call propagates out of the drain to
// the event loop's step; the calls after it stay queued for the next drain.
// Main thread only.
void DrainMainThreadCalls();

// True when calls are waiting. Any thread.
bool MainThreadCallsPending();

// The event pump installs a waker: something that makes its wait for events
// return early (it must be safe from any thread, and should not allocate, since
// input threads call it through WakeMainThread). Empty by default.
void SetMainThreadWaker(std::function<void()> waker);

// Wakes the event pump so that it drains its queues soon. Any thread.
void WakeMainThread();

// Whether the caller runs on the thread that started the program.
bool IsMainThread();
