// The program as a terminal user starts it: a port named on the line that
// cannot be opened.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "../../support/TempFolder.h"
#include "ProgramRun.h"

namespace {

using namespace ProgramTest;

class CorvaneProgram : public ::testing::Test {
protected:
    // A private home, no session bus; the display as given.
    std::vector<std::string> Environment(std::map<std::string, std::string> inDisplay) {
        std::filesystem::create_directories(mFolder.Path() / "home" / "config");
        inDisplay["HOME"] = (mFolder.Path() / "home").string();
        inDisplay["XDG_CONFIG_HOME"] = (mFolder.Path() / "home" / "config").string();
        inDisplay["DBUS_SESSION_BUS_ADDRESS"] = "";
        return EnvironmentWith(inDisplay);
    }
    TempFolder mFolder{"corvane-program-test"};
};

TEST_F(CorvaneProgram, SaysWhyAPortNamedOnTheLineCannotBeOpened) {
    RunningProgram program({CORVANE_PATH, "--port", "/dev/nosuch"}, Environment({{"QT_QPA_PLATFORM", "offscreen"}}),
                           mFolder.Path());
    ASSERT_TRUE(program.Started());
    const std::string expected = "Corvane: cannot open /dev/nosuch: no such file or directory";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (program.ErrorSoFar().find(expected) == std::string::npos && !program.Exited() &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const SRun run = program.Finish(std::chrono::milliseconds(0));
    EXPECT_NE(run.err.find(expected), std::string::npos) << run.err;
}

}  // namespace
