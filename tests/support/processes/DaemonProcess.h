// The daemon as a child of the test: its standard output and error on one
// pipe, read line by line, and an environment of the test's choosing.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

class DaemonProcess {
public:
    // The variables given replace the test's own DISPLAY and KV31DRIVER_*. The program is the
    // daemon's build with its test hooks unless another is named.
    DaemonProcess(std::vector<std::string> words, const std::vector<std::string>& variables,
                  const std::string& program = KV31DRIVER_PROGRAM) {
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry)
            if (std::strncmp(*entry, "DISPLAY=", 8) != 0 && std::strncmp(*entry, "KV31DRIVER_", 11) != 0)
                environment.push_back(*entry);
        environment.insert(environment.end(), variables.begin(), variables.end());
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, out[1], 2);
        words.insert(words.begin(), program);
        const int rc = posix_spawn(&mPid, program.c_str(), &actions, nullptr, Pointers(words).data(),
                                   Pointers(environment).data());
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        mOutput = out[0];
        if (rc != 0) throw std::runtime_error("cannot start the daemon");
    }
    ~DaemonProcess() {
        if (mPid > 0) {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
        }
        close(mOutput);
    }

    // Reads until a line equal to text comes after the last one found;
    // false after the given seconds.
    bool WaitForLine(const std::string& text, double seconds = 10) {
        return WaitFor([&text](const std::string& line) { return line == text; }, seconds);
    }
    bool WaitForLineStartingWith(const std::string& text, double seconds = 10) {
        return WaitFor([&text](const std::string& line) { return line.rfind(text, 0) == 0; }, seconds);
    }
    template <class Matches>
    bool WaitFor(Matches matches, double seconds) {
        const auto until = Deadline(seconds);
        for (;;) {
            for (std::size_t i = mNext; i < mLines.size(); ++i) {
                if (!matches(mLines[i])) continue;
                mNext = i + 1;
                return true;
            }
            if (!ReadUntil(until)) return false;
        }
    }
    // Every line that arrives within the given seconds, after the last found.
    std::vector<std::string> LinesWithin(double seconds) {
        const auto until = Deadline(seconds);
        while (ReadUntil(until)) {
        }
        std::vector<std::string> lines(mLines.begin() + long(mNext), mLines.end());
        mNext = mLines.size();
        return lines;
    }
    const std::vector<std::string>& AllLines() const { return mLines; }

    pid_t Pid() const { return mPid; }
    void Signal(int number) { kill(mPid, number); }
    // The exit status, or -1 when it did not end by itself in time.
    int WaitForExit(double seconds = 10) {
        const auto until = Deadline(seconds);
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (waitpid(mPid, &status, WNOHANG) == mPid) {
                mPid = -1;
                while (ReadUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(200))) {
                }
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            ReadUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(20));
        }
        return -1;
    }

private:
    static std::chrono::steady_clock::time_point Deadline(double seconds) {
        return std::chrono::steady_clock::now() +
               std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    }

    static std::vector<char*> Pointers(std::vector<std::string>& words) {
        std::vector<char*> pointers;
        for (std::string& word : words) pointers.push_back(word.data());
        pointers.push_back(nullptr);
        return pointers;
    }

    // Reads what is there before the deadline; false at the deadline or the end.
    bool ReadUntil(std::chrono::steady_clock::time_point until) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd waiting{mOutput, POLLIN, 0};
        if (poll(&waiting, 1, int(left.count())) != 1) return false;
        char buffer[4096];
        const ssize_t count = read(mOutput, buffer, sizeof buffer);
        if (count <= 0) return false;
        for (ssize_t i = 0; i < count; ++i) {
            if (buffer[i] != '\n') {
                mPartial += buffer[i];
                continue;
            }
            mLines.push_back(std::move(mPartial));
            mPartial.clear();
        }
        return true;
    }

    pid_t mPid = -1;
    int mOutput = -1;
    std::string mPartial;
    std::vector<std::string> mLines;
    std::size_t mNext = 0;
};
