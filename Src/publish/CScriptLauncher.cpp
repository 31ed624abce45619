/*
 * Starts a helper program without a shell, waits a limited time for it and passes back its exit
 * status and the first line of its error output. DoRunScript refuses a file that fails
 * IsTrustedHelper, then reads the helper's standard error through a pipe while it polls for the
 * exit. A helper that outlasts the wait counts as success; its process ID goes into a shared list,
 * which the next call clears of finished ones.
 */
#include "CScriptLauncher.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "Ticks.h"
#include "UniqueFd.h"

extern char** environ;

namespace {

// Helpers left running (a mail program that stays in the foreground), reaped whenever another runs.
std::vector<pid_t>& Running() {
    static std::vector<pid_t> sRunning;
    return sRunning;
}

void ReapFinished() {
    auto& running = Running();
    std::erase_if(running, [](pid_t pid) {
        int status = 0;
        // 0 means still running and keeps the entry; a reaped process, or an error because there
        // is no such child, removes it.
        return ::waitpid(pid, &status, WNOHANG) != 0;
    });
}

struct StSpawnActions {
    StSpawnActions() { posix_spawn_file_actions_init(&actions); }
    ~StSpawnActions() { posix_spawn_file_actions_destroy(&actions); }
    posix_spawn_file_actions_t actions;
};

}  // namespace

bool CScriptLauncher::IsTrustedHelper(const std::filesystem::path& file) {
    struct stat info {};
    // With lstat a link is refused, even one to a good file. Beyond that, the file must belong to
    // the user or root: mode 0755 passes, 0775 and 0644 do not.
    if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    if (info.st_uid != ::geteuid() && info.st_uid != 0) return false;
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) return false;
    return (info.st_mode & S_IXUSR) != 0;
}

bool CScriptLauncher::DoRunScript(const std::filesystem::path& script, const char* handler,
                                  const std::vector<std::string>& parameters, long* outResult, int* outExitStatus,
                                  std::string* outMessage, UInt32 waitTicks) {
    long ignored = 0;
    long& result = outResult != nullptr ? *outResult : ignored;
    // This 1 stays when the helper is refused; a failed pipe or start gives a negative errno
    // instead.
    result = 1;
    if (outExitStatus != nullptr) *outExitStatus = -1;
    if (outMessage != nullptr) outMessage->clear();
    ReapFinished();
    if (!IsTrustedHelper(script)) return false;

    int pipeEnds[2];
    // Close-on-exec keeps both pipe ends out of the helper; only the copy made as its descriptor 2
    // stays open there.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        result = -errno;
        return false;
    }
    UniqueFd readEnd(pipeEnds[0]);
    UniqueFd writeEnd(pipeEnds[1]);
    StSpawnActions spawn;
    posix_spawn_file_actions_addopen(&spawn.actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&spawn.actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&spawn.actions, writeEnd.Get(), 2);

    const std::string path = script.string();
    // The array only points into path and parameters, which must live until the spawn. Each
    // parameter is one argument, blanks included.
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    if (handler != nullptr) argv.push_back(const_cast<char*>(handler));
    for (const std::string& parameter : parameters) argv.push_back(const_cast<char*>(parameter.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, path.c_str(), &spawn.actions, nullptr, argv.data(), environ);
    // While this end stayed open here, reading would never see the end of the output.
    writeEnd.Reset();
    // posix_spawn returns the error number itself instead of setting errno.
    if (spawned != 0) {
        result = -spawned;
        return false;
    }

    std::string errors;
    int status = 0;
    const UInt32 deadline = TickCount() + waitTicks;
    bool exited = false;
    while (!exited) {
        pollfd poll{readEnd.Get(), POLLIN, 0};
        // Once the output is closed there is nothing to poll, so a pause keeps the loop from
        // spinning.
        if (!readEnd.IsOpen()) {
            ::usleep(50000);
        } else if (::poll(&poll, 1, 50) > 0) {
            char buffer[512];
            // Reading goes on after the text is full, so a talkative helper does not block on a
            // full pipe.
            const ssize_t n = ::read(readEnd.Get(), buffer, sizeof buffer);
            // Only the first line is kept, and only so much of it.
            if (n > 0 && errors.size() < 4096) errors.append(buffer, size_t(n));
            if (n <= 0) readEnd.Reset();
        }
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        exited = done == pid || (done < 0 && errno != EINTR);
        // The signed difference survives a wrap of the tick counter: at 0xFFFFFFF0 with a deadline
        // of 0x10 it is -32, so the wait goes on.
        if (!exited && SInt32(TickCount() - deadline) >= 0) {
            Running().push_back(pid);
            result = 0;
            return true;
        }
    }
    if (outMessage != nullptr) *outMessage = errors.substr(0, errors.find('\n'));
    // A helper ended by a signal has no exit status: the caller's stays -1 and the result is an
    // error.
    if (WIFEXITED(status)) {
        if (outExitStatus != nullptr) *outExitStatus = WEXITSTATUS(status);
        result = WEXITSTATUS(status) == 0 ? 0 : errOSAScriptError;
    } else {
        result = errOSAScriptError;
    }
    return result == 0;
}
