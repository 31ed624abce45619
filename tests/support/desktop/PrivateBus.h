// A D-Bus bus of the test's own: dbus-daemon with the session configuration,
// on a socket it chooses; empty address when dbus-daemon is not there.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>
#include <csignal>
#include <cstring>

// Starts dbus-daemon as a child process and reads the address it prints through a pipe. The
// constructor blocks until a whole line has come, the pipe ends or the buffer is full, so the
// address is settled once the object exists.
extern char** environ;

namespace AppTest {

class PrivateBus {
public:
    PrivateBus() {
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        char a0[] = "dbus-daemon", a1[] = "--session", a2[] = "--nofork", a3[] = "--print-address=1";
        char* argv[] = {a0, a1, a2, a3, nullptr};
        if (posix_spawnp(&mPid, "dbus-daemon", &actions, nullptr, argv, environ) != 0) mPid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // While this process held the write end open, read would never see end of file if the
        // daemon exited without printing.
        close(out[1]);
        char buffer[512] = {0};
        ssize_t total = 0;
        // At most 511 bytes are read, which leaves the terminating zero in place.
        while (mPid > 0 && total < ssize_t(sizeof buffer) - 1) {
            const ssize_t got = read(out[0], buffer + total, sizeof buffer - 1 - total);
            if (got <= 0) break;
            total += got;
            if (std::memchr(buffer, '\n', total) != nullptr) break;
        }
        close(out[0]);
        mAddress = QString::fromLatin1(buffer).trimmed();
    }
    ~PrivateBus() {
        if (mPid > 0) {
            kill(mPid, SIGTERM);
            // Reaps the child, so that no zombie stays behind.
            waitpid(mPid, nullptr, 0);
        }
    }
    const QString& Address() const { return mAddress; }

private:
    pid_t mPid = -1;
    QString mAddress;
};

}  // namespace AppTest
