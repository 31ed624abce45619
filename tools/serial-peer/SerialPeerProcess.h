// Runs serial-peer for a test: starts it with a script, reads the slave path
// it prints, and lets the test wait for its "ready" lines and its exit.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ChildProcess.h"

class SerialPeerProcess {
public:
    SerialPeerProcess(const std::string& program, const std::vector<std::string>& script) {
        std::vector<std::string> args{program};
        args.insert(args.end(), script.begin(), script.end());
        const SChildPipes child = SpawnWithPipes(std::move(args));
        mPid = child.pid;
        mStdin = child.toChild;
        mStdout = fdopen(child.fromChild, "r");
        if (!mStdout) throw std::runtime_error("cannot read from " + program);
        mSlavePath = ReadLine();
        if (mSlavePath.empty()) throw std::runtime_error("serial-peer printed no path");
    }
    ~SerialPeerProcess() {
        CloseStdin();
        if (mPid > 0 && !mExited) {
            kill(mPid, SIGTERM);
            waitpid(mPid, nullptr, 0);
        }
        if (mStdout) fclose(mStdout);
    }
    SerialPeerProcess(const SerialPeerProcess&) = delete;
    SerialPeerProcess& operator=(const SerialPeerProcess&) = delete;

    const std::string& SlavePath() const { return mSlavePath; }

    // The next line the peer prints ("ready"), empty when it has ended.
    std::string ReadLine() {
        char line[512];
        if (!fgets(line, sizeof line, mStdout)) return {};
        std::string text = line;
        if (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }
    // Lets an "await" step go on.
    void GoAhead() {
        if (mStdin >= 0 && write(mStdin, "g", 1) != 1) throw std::runtime_error("serial-peer is gone");
    }
    // Ends a "hold" step.
    void CloseStdin() {
        if (mStdin >= 0) close(mStdin);
        mStdin = -1;
    }
    // The peer's exit status (0: every step succeeded, 2: an expect timed out).
    int Wait() {
        int status = 0;
        waitpid(mPid, &status, 0);
        mExited = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t mPid = -1;
    int mStdin = -1;
    FILE* mStdout = nullptr;
    bool mExited = false;
    std::string mSlavePath;
};
