// What both board simulators do as processes: stop cleanly on SIGINT or
// SIGTERM, and offer their line under a stable name of the user's choosing.
#pragma once

#include <signal.h>

#include <string>

// Takes over SIGINT and SIGTERM (and ignores SIGPIPE) for the life of the
// process. The stop signals come in only while the loop waits (ppoll with
// WaitMask()), so one that arrives just before a wait ends it instead of being
// noticed only after a wait that may never end.
class SimStopSignals {
public:
    SimStopSignals();
    SimStopSignals(const SimStopSignals&) = delete;
    SimStopSignals& operator=(const SimStopSignals&) = delete;

    bool Stopped() const;
    const sigset_t* WaitMask() const { return &mWaitMask; }

private:
    sigset_t mWaitMask;
};

// Points `link` at `target`. Only a symbolic link (say, one a previous run
// left) is replaced; anything else at that path is the user's and stays.
// Says why on standard error, headed by `program`, when it cannot.
bool LinkSimPort(const std::string& program, const std::string& link, const std::string& target);
