/*
 * Forwards watch requests to the one installed function, and answers nullptr for a negative
 * descriptor or while that function is empty.
 */
#include "DescriptorWatch.h"

namespace {

DescriptorWatcher& TheWatcher() {
    static DescriptorWatcher watcher;
    return watcher;
}

}  // namespace

void SetDescriptorWatcher(DescriptorWatcher watcher) { TheWatcher() = std::move(watcher); }

std::unique_ptr<WatchedDescriptor> WatchDescriptor(int fd, std::function<void()> readable) {
    if (fd < 0 || !TheWatcher()) return nullptr;
    return TheWatcher()(fd, std::move(readable));
}
