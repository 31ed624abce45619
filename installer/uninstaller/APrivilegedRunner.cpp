/*
 * Runs a script as a child process and passes its output to a client from the Qt event loop. Start
 * spawns the child with a pipe and a notifier for each output; Read drains a pipe when its
 * notifier fires, and once both have ended Reap collects the exit status and makes the ScriptEnded
 * call. mPid marks the run from the spawn until Reap clears it, so a runner serves one script at a
 * time. The client is kept as a bare pointer and must outlive the run.
 */
#include "APrivilegedRunner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "UniqueFd.h"

extern char** environ;

namespace {

constexpr int kReapIntervalMs = 20;

// The exit statuses with which pkexec says that the script never ran.
constexpr int kPkexecDismissed = 126;
constexpr int kPkexecNotAuthorized = 127;

bool ChangeableByOthers(const struct stat& info) { return (info.st_mode & (S_IWGRP | S_IWOTH)) != 0; }

}  // namespace

bool IsTrustedScript(const std::string& path, std::string& outWhy) {
    if (path.empty() || path.front() != '/') {
        outWhy = path + " is not an absolute path";
        return false;
    }
    char real[PATH_MAX];
    if (::realpath(path.c_str(), real) == nullptr) {
        outWhy = path + ": " + std::strerror(errno);
        return false;
    }
    // The resolved path also differs for ".", ".." and doubled slashes, so those are refused too,
    // and the walk up by parent_path below meets the real folders.
    if (path != real) {
        outWhy = path + " is reached through a symbolic link (it is " + real + ")";
        return false;
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        outWhy = path + " is not a regular file";
        return false;
    }
    if (info.st_uid != 0 || ChangeableByOthers(info)) {
        outWhy = path + (info.st_uid != 0 ? " is not owned by root" : " is writable by others than root");
        return false;
    }
    // Whoever may change a folder on the way may put another file in its place.
    for (std::filesystem::path folder = std::filesystem::path(path).parent_path();; folder = folder.parent_path()) {
        // In a sticky folder only root, the folder's owner or a file's owner may rename or delete
        // that file, so a root-owned folder of mode 1777 passes while one of 0777 does not.
        if (::stat(folder.c_str(), &info) != 0 || info.st_uid != 0 ||
            (ChangeableByOthers(info) && (info.st_mode & S_ISVTX) == 0)) {
            outWhy = folder.string() + ", which holds " + path + ", can be changed by others than root";
            return false;
        }
        // The root folder is checked like the others before the loop ends here; its parent is
        // itself, so the walk would not stop without this test.
        if (folder == folder.root_path()) return true;
    }
}

// The notifier is declared after the descriptor, so it is destroyed first and never watches a
// closed one.
struct AProcessRunner::Output {
    UniqueFd fd;
    std::unique_ptr<QSocketNotifier> notifier;
    bool isError = false;
};

AProcessRunner::AProcessRunner(EMode mode) : mMode(mode), mReapTimer(new QTimer(this)) {
    mReapTimer->setInterval(kReapIntervalMs);
    connect(mReapTimer, &QTimer::timeout, this, &AProcessRunner::Reap);
}

AProcessRunner::~AProcessRunner() = default;

bool AProcessRunner::Start(const std::string& script, const std::vector<std::string>& arguments,
                           AScriptRunnerClient& client, std::string& outError) {
    if (IsRunning()) {
        outError = "the script is still running";
        return false;
    }
    std::vector<std::string> argv;
    if (mMode == EMode::kPkexec) {
        std::string why;
        if (!IsTrustedScript(script, why)) {
            outError = "refusing to run the script with administrator rights: " + why;
            return false;
        }
        argv = {kPkexec, script};
    } else {
        argv = {"/bin/sh", script};
    }
    argv.insert(argv.end(), arguments.begin(), arguments.end());

    int out[2], err[2];
    // O_CLOEXEC keeps the pipes' own descriptors out of the script; the copies that dup2 puts on
    // its standard output and error do not carry the flag and stay open.
    if (::pipe2(out, O_CLOEXEC) != 0) {
        outError = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    UniqueFd outRead(out[0]), outWrite(out[1]);
    if (::pipe2(err, O_CLOEXEC) != 0) {
        outError = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    UniqueFd errRead(err[0]), errWrite(err[1]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outWrite.Get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errWrite.Get(), STDERR_FILENO);
    // These pointers lead into the strings of argv, which must not change until the spawn is done.
    // The null pointer ends the list.
    std::vector<char*> pointers;
    for (std::string& argument : argv) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn returns its error number instead of setting errno, hence strerror(spawned)
    // below.
    const int spawned = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        outError = "cannot start " + argv[0] + ": " + std::strerror(spawned);
        return false;
    }

    // The parent's write ends go with their UniqueFd objects when Start returns. If one stayed
    // open here, Read would never see the end of that output.
    mPid = pid;
    mClient = &client;
    auto watch = [this](UniqueFd fd, bool isError) {
        auto output = std::make_unique<Output>();
        ::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) | O_NONBLOCK);
        output->notifier = std::make_unique<QSocketNotifier>(fd.Get(), QSocketNotifier::Read);
        output->fd = std::move(fd);
        output->isError = isError;
        // The lambda may keep this pointer: handing the unique_ptr on to mOut or mErr does not
        // move the Output itself.
        Output* raw = output.get();
        connect(output->notifier.get(), &QSocketNotifier::activated, this, [this, raw] { Read(*raw); });
        return output;
    };
    mOut = watch(std::move(outRead), false);
    mErr = watch(std::move(errRead), true);
    return true;
}

void AProcessRunner::Read(Output& output) {
    char buffer[16 * 1024];
    // Reads until the pipe is empty, which the non-blocking mode set in Start reports as EAGAIN. A
    // blocking read would hold up the window until the script wrote again.
    for (;;) {
        const ssize_t got = ::read(output.fd.Get(), buffer, sizeof buffer);
        if (got > 0) {
            // The chunk points into the local buffer, so the client must use or copy it before it
            // returns.
            const std::string_view chunk(buffer, size_t(got));
            output.isError ? mClient->StandardErrorData(chunk) : mClient->StandardOutputData(chunk);
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && errno == EAGAIN) return;
        break;  // end of this output
    }
    // The notifier is switched off before the descriptor closes, as the system may give the same
    // number to another file.
    output.notifier->setEnabled(false);
    output.fd.Reset();
    // The first output to end stops here; the second one leads on to Reap.
    if (!mOut->fd.IsOpen() && !mErr->fd.IsOpen()) Reap();
}

void AProcessRunner::Reap() {
    int status = 0;
    // WNOHANG keeps the event loop free: a child that is still alive gives 0, and the timer asks
    // again every 20 ms.
    const pid_t reaped = ::waitpid(mPid, &status, WNOHANG);
    if (reaped == 0) {
        mReapTimer->start();  // the outputs closed just before the script's end
        return;
    }
    mReapTimer->stop();
    // Cleared before the client is told, so IsRunning is already false inside ScriptEnded.
    mPid = -1;
    // A script that ends with status 3 gives 3; one killed by a signal, or a waitpid that fails,
    // gives -1.
    const int exitStatus = reaped > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::string authorizationFailure;
    // In plain shell mode 126 and 127 do not come from pkexec, so they reach the client as
    // ordinary exit statuses.
    if (mMode == EMode::kPkexec && exitStatus == kPkexecDismissed)
        authorizationFailure = "pkexec returned 126: the request for administrator rights was dismissed";
    else if (mMode == EMode::kPkexec && exitStatus == kPkexecNotAuthorized)
        authorizationFailure = "pkexec returned 127: administrator rights were not given";
    mClient->ScriptEnded(exitStatus, authorizationFailure);
}
