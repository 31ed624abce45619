/*
 * Lets a process be stopped by signal, through a flag the handler sets and Stopped reads, and
 * publishes a device path as a symbolic link.
 */
#include "SimProcess.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>

namespace {

volatile std::sig_atomic_t gStop = 0;
void OnStopSignal(int) { gStop = 1; }

}  // namespace

SimStopSignals::SimStopSignals() {
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGPIPE, SIG_IGN);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocks both signals from here on and saves the earlier mask; removing the two from that copy
    // lets them through during the wait even if the process started with them blocked.
    sigprocmask(SIG_BLOCK, &stopSignals, &mWaitMask);
    sigdelset(&mWaitMask, SIGINT);
    sigdelset(&mWaitMask, SIGTERM);
}

bool SimStopSignals::Stopped() const { return gStop != 0; }

bool LinkSimPort(const std::string& program, const std::string& link, const std::string& target) {
    struct stat existing {};
    // lstat looks at the link itself, so a link whose target has gone is still found and replaced.
    if (lstat(link.c_str(), &existing) == 0) {
        if (!S_ISLNK(existing.st_mode)) {
            std::cerr << program << ": " << link << " exists and is not a link; not replacing it\n";
            return false;
        }
        unlink(link.c_str());
    }
    if (symlink(target.c_str(), link.c_str()) != 0) {
        std::cerr << program << ": cannot link " << link << ": " << std::strerror(errno) << "\n";
        return false;
    }
    return true;
}
