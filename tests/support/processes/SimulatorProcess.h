// Runs a board simulator as a child process for a test: starts it with the
// given options, learns the port it serves, sends it commands on its standard
// input and reads its report lines ("rx UT", "done stroke").
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ChildProcess.h"

class SimulatorProcess {
public:
    SimulatorProcess(std::string program, std::vector<std::string> options) {
        std::vector<std::string> args{std::move(program)};
        args.insert(args.end(), options.begin(), options.end());
        const SChildPipes child = SpawnWithPipes(std::move(args));
        mPid = child.pid;
        mToSim = child.toChild;
        mFromSim = child.fromChild;
        auto first = ReadLine(std::chrono::seconds(5));
        if (!first || first->rfind("serving ", 0) != 0) throw std::runtime_error("simulator did not start");
        mPortPath = first->substr(8);
    }

    ~SimulatorProcess() {
        close(mToSim);
        kill(mPid, SIGTERM);
        int status = 0;
        waitpid(mPid, &status, 0);
        close(mFromSim);
    }

    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    const std::string& PortPath() const { return mPortPath; }

    void Send(const std::string& line) {
        std::string text = line + "\n";
        if (write(mToSim, text.data(), text.size()) != ssize_t(text.size())) throw std::runtime_error("write");
    }

    // The next report line, or nothing when none comes in time.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            if (auto end = mBuffer.find('\n'); end != std::string::npos) {
                std::string line = mBuffer.substr(0, end);
                mBuffer.erase(0, end + 1);
                return line;
            }
            // Rounded up: a wait of under a millisecond left still polls.
            auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return std::nullopt;
            pollfd fd{mFromSim, POLLIN, 0};
            if (poll(&fd, 1, int(left.count())) <= 0) continue;
            char chunk[1024];
            ssize_t n = read(mFromSim, chunk, sizeof chunk);
            if (n <= 0) return std::nullopt;
            mBuffer.append(chunk, std::size_t(n));
        }
    }

    // Report lines up to and including the first that equals until; the lines
    // read when it never comes.
    std::vector<std::string> ReadUntil(const std::string& until,
                                       std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        std::vector<std::string> lines;
        auto deadline = std::chrono::steady_clock::now() + timeout;
        while (auto line = ReadLine(std::chrono::duration_cast<std::chrono::milliseconds>(
                   deadline - std::chrono::steady_clock::now()))) {
            lines.push_back(*line);
            if (*line == until) break;
        }
        return lines;
    }

private:
    pid_t mPid = -1;
    int mToSim = -1;
    int mFromSim = -1;
    std::string mPortPath;
    std::string mBuffer;
};
