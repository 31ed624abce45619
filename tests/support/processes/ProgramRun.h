// Runs the Corvane program itself for a test: its arguments, the environment
// it starts with (a private home, a chosen display or none), its standard
// output and error caught in files, and a time limit after which it is asked
// to quit as a session would ask it (TERM). It runs in a process group of its
// own, and whatever it started and left running goes with it when the run
// ends: a script stopped before its own clean-up could run (a simulator it
// started, a Corvane held in a dialog) leaves nothing behind to answer the
// ports and displays of later tests.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace ProgramTest {

// The current environment with some variables replaced and others taken out (an empty value removes it).
inline std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string>& inChanges) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string line(*entry);
        if (!inChanges.count(line.substr(0, line.find('=')))) result.push_back(line);
    }
    for (const auto& [name, value] : inChanges) {
        if (!value.empty()) result.push_back(name + "=" + value);
    }
    return result;
}

inline std::string ReadAll(const std::filesystem::path& inPath) {
    std::ifstream in(inPath);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct SRun {
    int exitCode = -1;     // -1 when it had to be stopped
    bool stopped = false;  // still running at the limit, then asked to quit
    std::string out, err;
};

// A started program; its output goes to files in inFolder.
class RunningProgram {
public:
    RunningProgram(std::vector<std::string> inArgs, const std::vector<std::string>& inEnvironment,
                   const std::filesystem::path& inFolder)
        : mOut(inFolder / "stdout"), mErr(inFolder / "stderr") {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, mOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, mErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<char*> argv, envp;
        for (std::string& arg : inArgs) argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::vector<std::string> environment = inEnvironment;
        for (std::string& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        if (posix_spawnp(&mPid, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0) mPid = -1;
        mGroup = mPid;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    ~RunningProgram() { Stop(); }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool Started() const { return mPid > 0; }
    pid_t Pid() const { return mPid; }
    bool Exited() {
        if (mPid <= 0) return true;
        int status = 0;
        if (waitpid(mPid, &status, WNOHANG) != mPid) return false;
        mExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        mPid = -1;
        return true;
    }
    // Waits up to inLimit for the program to end; asks it to quit (and then ends it) if it does not.
    SRun Finish(std::chrono::milliseconds inLimit) {
        SRun run;
        const auto deadline = std::chrono::steady_clock::now() + inLimit;
        while (!Exited() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        run.stopped = !Exited();
        Stop();
        run.exitCode = run.stopped ? -1 : mExitCode;
        run.out = ReadAll(mOut);
        run.err = ReadAll(mErr);
        return run;
    }
    std::string ErrorSoFar() const { return ReadAll(mErr); }

private:
    void Stop() {
        if (mPid > 0) {
            kill(mPid, SIGTERM);
            for (int i = 0; i < 250 && !Exited(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (mPid > 0) {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
            mPid = -1;
        }
        if (mGroup > 0) kill(-std::exchange(mGroup, -1), SIGKILL);
    }
    std::filesystem::path mOut, mErr;
    pid_t mPid = -1;
    pid_t mGroup = -1;  // the program's process group, until its leftovers are ended
    int mExitCode = -1;
};

}  // namespace ProgramTest
