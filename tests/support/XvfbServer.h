// A private X server for a test: Xvfb on a display number it picks itself
// (-displayfd), no TCP, stopped when the object goes.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "ChildProcess.h"

// Starts Xvfb as a child process and blocks in the constructor until the server has written its
// display number and a newline to the pipe, so Display() is filled in once construction succeeds.
class XvfbServer {
public:
    explicit XvfbServer(const std::string& size = "1024x768x24") {
        const SChildPipes child =
            SpawnWithPipes({"/usr/bin/Xvfb", "-displayfd", "1", "-screen", "0", size, "-nolisten", "tcp"});
        mPid = child.pid;
        close(child.toChild);
        mFromServer = child.fromChild;
        std::string number;
        pollfd wait{mFromServer, POLLIN, 0};
        while (number.empty() || number.back() != '\n') {
            char c = 0;
            // The 10 second limit holds for each byte, not the whole number. Stop() comes before
            // the throw because a constructor that throws never gets its destructor run.
            if (poll(&wait, 1, 10000) <= 0 || read(mFromServer, &c, 1) != 1) {
                Stop();
                throw std::runtime_error("Xvfb did not start");
            }
            number += c;
        }
        // Drops the newline that ended the loop, so "99\n" gives ":99".
        number.pop_back();
        mDisplay = ":" + number;
    }
    ~XvfbServer() { Stop(); }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    const std::string& Display() const { return mDisplay; }

private:
    void Stop() {
        if (mPid <= 0) return;
        kill(mPid, SIGTERM);
        int status = 0;
        // Waits for the child to exit and reaps it, so no zombie stays behind.
        waitpid(mPid, &status, 0);
        close(mFromServer);
        mPid = -1;
    }

    pid_t mPid = -1;
    int mFromServer = -1;
    std::string mDisplay;
};
