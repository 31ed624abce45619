// The program as a terminal user starts it: help and the version without a
// display, and a port named on the line that cannot be opened.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "ProgramRun.h"
#include "TempFolder.h"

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

TEST_F(CorvaneProgram, AnswersHelpAndVersionWithoutADisplay) {
    const auto noDisplay = Environment({{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}});
    const struct {
        const char* option;
        const char* shows;
    } cases[] = {{"--help", "usage: Corvane"}, {"-h", "--version"}, {"--version", "Corvane " CORVANE_VERSION}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        RunningProgram program({CORVANE_PATH, c.option}, noDisplay, mFolder.Path());
        ASSERT_TRUE(program.Started());
        const SRun run = program.Finish(std::chrono::seconds(10));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find(c.shows), std::string::npos) << run.out;
    }
}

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
