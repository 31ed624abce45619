// Descriptors the event loop watches (a hot-plug monitor, a signal pipe): the
// function is called on the main thread, from inside the loop's wait, whenever
// the descriptor has data to read, and the wait ends so that the next pass of
// the loop sees what it changed. The function must read what is there, or it
// is called again at once. The event pump installs the watcher; before it does,
// or without one, nothing is watched.
#pragma once

#include <functional>
#include <memory>

class WatchedDescriptor {
public:
    virtual ~WatchedDescriptor() = default;  // the watch ends with it
};

using DescriptorWatcher = std::function<std::unique_ptr<WatchedDescriptor>(int fd, std::function<void()> readable)>;

// Main thread.
void SetDescriptorWatcher(DescriptorWatcher watcher);
// nullptr when no watcher is installed or the descriptor is below 0. Main thread.
std::unique_ptr<WatchedDescriptor> WatchDescriptor(int fd, std::function<void()> readable);
