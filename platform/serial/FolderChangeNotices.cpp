/*
 * Reduces the inotify events of one folder to a yes or no, the kernel's queue holding what
 * happened between calls.
 */
#include <sys/inotify.h>

#include <cerrno>

#include "TtyDevices.h"

FolderChangeNotices::FolderChangeNotices(const std::string& folder) : mFd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (!mFd.IsOpen()) return;
    constexpr uint32_t kEntriesComeAndGo = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB;
    if (inotify_add_watch(mFd.Get(), folder.c_str(), kEntriesComeAndGo) < 0) mFd.Reset();
}

bool FolderChangeNotices::Take() {
    if (!mFd.IsOpen()) return false;
    bool changed = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = read(mFd.Get(), buffer, sizeof buffer);
        if (got > 0) {
            // Events are not parsed; reading on until the queue is empty stops the descriptor from
            // staying readable.
            changed = true;
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        return changed;  // EAGAIN: drained
    }
}
