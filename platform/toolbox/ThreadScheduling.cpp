#include "ThreadScheduling.h"

#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "Diagnostics.h"

namespace {

// The kernel's struct sched_attr, first version; the C library offers no wrapper for the call.
struct SSchedAttr {
    std::uint32_t size;
    std::uint32_t policy;
    std::uint64_t flags;
    std::int32_t nice;
    std::uint32_t priority;
    std::uint64_t runtime;
    std::uint64_t deadline;
    std::uint64_t period;
};

void LogFirstRefusal(const char* call, int error) {
    static std::atomic<bool> logged{false};
    if (logged.exchange(true)) return;
    LogDiagnostic(std::string("ThreadScheduling: no short time slice for an input thread (") + call +
                  "): " + std::strerror(error));
}

}  // namespace

bool ThreadScheduling::RequestShortSlice(std::chrono::microseconds slice) {
    SSchedAttr attr{};
    // Read first: setting the attributes sets the nice value too, and a niced thread may not lower it.
    if (::syscall(SYS_sched_getattr, 0, &attr, sizeof attr, 0) != 0) {
        LogFirstRefusal("sched_getattr", errno);
        return false;
    }
    // Only the fair class has slices; a thread given a real-time policy keeps it.
    if (attr.policy != SCHED_OTHER && attr.policy != SCHED_BATCH) return false;
    attr.size = sizeof attr;
    attr.flags = 0;
    attr.runtime = std::uint64_t(std::chrono::nanoseconds(slice).count());
    if (::syscall(SYS_sched_setattr, 0, &attr, 0) != 0) {
        LogFirstRefusal("sched_setattr", errno);
        return false;
    }
    return true;
}
