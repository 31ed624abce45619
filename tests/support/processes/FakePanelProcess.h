// Runs tools/fake-panel in a folder of its own and talks to it through its
// standard input and output.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "ChildProcess.h"

class FakePanelProcess {
public:
    FakePanelProcess(const std::string& folder, std::vector<std::string> replies = {})
        : mLog(folder + "/requests.log") {
        std::vector<std::string> args = {std::string(CORVANE_BINARY_DIR) + "/tools/fake-panel/fake-panel", "--folder",
                                         folder, "--log", mLog};
        for (const std::string& reply : replies) {
            args.push_back("--reply");
            args.push_back(reply);
        }
        const SChildPipes child = SpawnWithPipes(std::move(args));
        mPid = child.pid;
        mIn = child.toChild;
        mOut = child.fromChild;
        mReady = ReadLine() == "ready";
    }
    ~FakePanelProcess() {
        close(mIn);
        if (mPid > 0) waitpid(mPid, nullptr, 0);
        close(mOut);
    }

    bool IsReady() const { return mReady; }

    // Writes text into the client's FIFO ("\n" escapes a line end) and waits until it is written.
    bool Send(const std::string& client, const std::string& text) {
        std::string command = "send " + client + " " + text + "\n";
        if (write(mIn, command.data(), command.size()) != ssize_t(command.size())) return false;
        return ReadLine() == "sent";
    }

    // Every request received so far, each with its zero byte.
    std::string Requests() const {
        std::ifstream in(mLog, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string ReadLine() {
        std::string line;
        char c;
        while (read(mOut, &c, 1) == 1 && c != '\n') line.push_back(c);
        return line;
    }

    std::string mLog;
    pid_t mPid = -1;
    int mIn = -1;
    int mOut = -1;
    bool mReady = false;
};
