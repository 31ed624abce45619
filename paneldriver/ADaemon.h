// The daemon's shell: detaching, signals, the main loop that waits for the
// panel and runs it, the watch on the X server and the restart after it went.
#pragma once

#include <csignal>

extern volatile std::sig_atomic_t gQuitting;
extern volatile std::sig_atomic_t gRestartAfterQuitting;

namespace ADaemon {
// Where the restart starts the daemon from: the installed program, or the
// path in KV31DRIVER_STARTUP_PATH when that is set.
const char* StartupItemPath();

// Detaches from the terminal: a new session in "/", file mode mask 022, and
// standard input, output and error on /dev/null. False when it cannot.
bool BecomeDaemon();
void InstallSignalHandlers();
// The main loop; 0 when it ends, 1 when the device watch cannot start.
int daemonMain();
// The whole program, from the command line to the exit status.
int Run(int argc, const char* const argv[]);
}  // namespace ADaemon
