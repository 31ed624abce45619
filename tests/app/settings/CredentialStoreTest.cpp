/*
 * Checks that the system credential store admits it cannot remember anything, first with no
 * session bus and then with a bus that has no Secret Service. Each test changes
 * DBUS_SESSION_BUS_ADDRESS through a guard that restores it, then asks both the service probe and
 * a newly made store. The second test starts a dbus-daemon of its own, so that the user's real bus
 * plays no part, and is skipped when no address comes back from it.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "CredentialStore.h"
#include "SecretServiceStore.h"

extern char** environ;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : mName(name) {
        // A null pointer means the variable was absent, which is not the same as empty. The
        // destructor then removes it again instead of setting it to an empty string.
        const char* old = std::getenv(name);
        mHad = old != nullptr;
        // Copied before the change below, since setenv and unsetenv may invalidate the text that
        // getenv pointed to.
        if (mHad) mOld = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (mHad) {
            setenv(mName.c_str(), mOld.c_str(), 1);
        } else {
            unsetenv(mName.c_str());
        }
    }

private:
    std::string mName;
    std::string mOld;
    bool mHad = false;
};

// A private session bus on which nobody offers a Secret Service; the daemon
// is our own child, stopped and reaped at the end.
class PrivateBus {
public:
    // Starts the daemon with its standard output on a pipe and reads one line from it, the
    // address. A failure on the way leaves mAddress empty, which the test takes as its reason to
    // skip.
    PrivateBus() {
        int out[2];
        // Both ends close when the daemon is executed; the copy that adddup2 makes as standard
        // output does not inherit that flag and stays open.
        if (pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        char* argv[] = {const_cast<char*>("dbus-daemon"), const_cast<char*>("--session"), const_cast<char*>("--nofork"),
                        const_cast<char*>("--print-address=1"), nullptr};
        if (posix_spawnp(&mPid, "dbus-daemon", &actions, nullptr, argv, environ) != 0) mPid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent's writing end must be closed before the loop: while it is open, read would
        // never see the end of the pipe if the daemon died without printing a line.
        close(out[1]);
        char c;
        while (mPid > 0 && read(out[0], &c, 1) == 1 && c != '\n') mAddress.push_back(c);
        close(out[0]);
    }
    ~PrivateBus() {
        // A failed start must not get past here, because kill with -1 signals every process the
        // user may signal.
        if (mPid <= 0) return;
        kill(mPid, SIGTERM);
        waitpid(mPid, nullptr, 0);
    }
    const std::string& Address() const { return mAddress; }

private:
    std::string mAddress;
    pid_t mPid = -1;
};

}  // namespace

TEST(CredentialStore, WithoutASessionBusNothingIsRemembered) {
    ScopedEnv noBus("DBUS_SESSION_BUS_ADDRESS", nullptr);
    EXPECT_FALSE(SecretServiceStore::IsServiceRunning());
    EXPECT_FALSE(MakeSystemCredentialStore()->CanRemember());
}

TEST(CredentialStore, ABusWithoutASecretServiceRemembersNothing) {
    PrivateBus bus;
    if (bus.Address().empty()) GTEST_SKIP() << "dbus-daemon is not available";
    // Declared after the bus and so destroyed before it: the variable is restored while the daemon
    // still runs.
    ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus.Address().c_str());
    EXPECT_FALSE(SecretServiceStore::IsServiceRunning());
    auto store = MakeSystemCredentialStore();
    EXPECT_FALSE(store->CanRemember());
    EXPECT_FALSE(store->Find("ftp.example.org", "teacher").has_value());
}
