// The daemon as its tests run it: a replay device in place of the kernel's
// (KV31DRIVER_REPLAY_SOCKET) and a restart path of the test's own
// (KV31DRIVER_STARTUP_PATH), both from the environment. Never installed: the
// environment of a user's session would otherwise choose the daemon's input
// and the program it starts.
#include <cstdlib>

#include "ADaemon.h"

int main(int argc, char* argv[]) {
    SDaemonSources sources = ADaemon::InstalledSources();
    if (const char* replay = std::getenv("KV31DRIVER_REPLAY_SOCKET"); replay && *replay) sources.replaySocket = replay;
    if (const char* path = std::getenv("KV31DRIVER_STARTUP_PATH"); path && *path) sources.startupPath = path;
    return ADaemon::Run(argc, argv, sources);
}
