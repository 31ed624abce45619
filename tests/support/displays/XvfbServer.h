// An Xvfb server of the test's own, on a display number Xvfb picks itself. It never resets: a test whose program
// opens one short connection after another (offscreen Qt holds none) would otherwise find the server resetting,
// and refusing connections, each time the last one closed.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ChildEnd.h"

extern char** environ;

class XvfbServer {
public:
    // size as "1024x768"; throws when Xvfb does not come up.
    explicit XvfbServer(const std::string& size = "1024x768") {
        int pipeFds[2];
        if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> words = {"Xvfb",       "-displayfd", "3",   "-screen", "0",
                                          size + "x24", "-nolisten",  "tcp", "-noreset"};
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        const int rc = posix_spawnp(&mPid, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipeFds[1]);
        std::string number;
        pollfd waiting{pipeFds[0], POLLIN, 0};
        while (rc == 0 && poll(&waiting, 1, 10000) == 1) {
            char c;
            if (read(pipeFds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(pipeFds[0]);
        if (rc != 0 || number.empty()) {
            Stop();
            throw std::runtime_error("Xvfb did not start");
        }
        mDisplay = ":" + number;
    }
    ~XvfbServer() { Stop(); }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    const std::string& Display() const { return mDisplay; }

    void Stop() {
        ProgramTest::EndChild(mPid);
        mPid = -1;
    }

private:
    pid_t mPid = -1;
    std::string mDisplay;
};
