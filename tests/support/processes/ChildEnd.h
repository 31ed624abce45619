// Ends a child process of a test: asked to quit (TERM), then ended (KILL)
// when it has not within the limit. A window manager may take the TERM and
// never act on it (openbox, now and then, on a busy machine): a test that
// waited for it without a limit would hang in its tear-down.
#pragma once

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

namespace ProgramTest {

inline void EndChild(pid_t inPid, std::chrono::milliseconds inLimit = std::chrono::seconds(5)) {
    if (inPid <= 0) return;
    kill(inPid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + inLimit;
    while (waitpid(inPid, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(inPid, SIGKILL);
            waitpid(inPid, nullptr, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace ProgramTest
