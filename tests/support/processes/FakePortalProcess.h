// tools/fake-portal serving on a private bus for as long as the object lives,
// started with the options of a test; ready once it said so.
#pragma once

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>
#include <csignal>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace AppTest {

class FakePortalProcess {
public:
    FakePortalProcess(const std::string& program, const QString& bus, const std::string& log,
                      const std::vector<std::string>& options) {
        std::vector<std::string> words = {program, "--address", bus.toStdString(), "--log", log};
        words.insert(words.end(), options.begin(), options.end());
        mChild = SpawnWithPipes(words);
        std::string said;
        pollfd out{mChild.fromChild, POLLIN, 0};
        char byte = 0;
        while (said.find("ready\n") == std::string::npos && poll(&out, 1, 5000) == 1 && read(out.fd, &byte, 1) == 1)
            said += byte;
        mReady = said.find("ready\n") != std::string::npos;
    }
    ~FakePortalProcess() {
        close(mChild.toChild);
        close(mChild.fromChild);
        kill(mChild.pid, SIGTERM);
        waitpid(mChild.pid, nullptr, 0);
    }
    FakePortalProcess(const FakePortalProcess&) = delete;
    FakePortalProcess& operator=(const FakePortalProcess&) = delete;

    bool IsReady() const { return mReady; }

private:
    SChildPipes mChild;
    bool mReady = false;
};

}  // namespace AppTest
