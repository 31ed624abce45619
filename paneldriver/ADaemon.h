// The daemon's shell: detaching, signals, the main loop that waits for the
// panel and runs it, the watch on the X server and the restart after it went.
#pragma once

#include <csignal>
#include <string>

extern volatile std::sig_atomic_t gQuitting;
extern volatile std::sig_atomic_t gRestartAfterQuitting;

// Where a run takes its devices from and where its restart starts the daemon
// from. The installed program always runs with InstalledSources(); only the
// build that the daemon's tests run takes others (TestHooksMain.cpp).
struct SDaemonSources {
    // A replay device's socket in place of the kernel's devices, when not empty.
    std::string replaySocket;
    std::string startupPath;
};

namespace ADaemon {
// The kernel's devices through udev, and the installed program.
SDaemonSources InstalledSources();

// Detaches from the terminal: a new session in "/", file mode mask 022, and
// standard input, output and error on /dev/null. False when it cannot.
bool BecomeDaemon();
void InstallSignalHandlers();
// The main loop; 0 when it ends, 1 when the device watch cannot start.
int daemonMain(const SDaemonSources& sources);
// The whole program, from the command line to the exit status.
int Run(int argc, const char* const argv[], const SDaemonSources& sources);
}  // namespace ADaemon
