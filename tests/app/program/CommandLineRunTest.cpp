// The program as a terminal user starts it: help and the version without a
// display, a port named on the line that cannot be opened, and the run
// script's simulated board, which draws its demo strokes only on a first start.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "ProgramRun.h"
#include "TempFolder.h"

namespace {

using namespace ProgramTest;

// Runs the built program and its run script as child processes and judges them by exit code and
// output. A test makes its variables with Environment, starts a RunningProgram, asserts that it
// started and reads the SRun that Finish returns. Runs that should end by themselves get ten
// seconds in Finish; the port and script tests instead poll the output for a text and then call
// Finish with no time left. The home lies in the fixture's temporary folder, where the script test
// stages first and later starts.
class CorvaneProgram : public ::testing::Test {
protected:
    // A private home, no session bus; the display as given.
    std::vector<std::string> Environment(std::map<std::string, std::string> inDisplay) {
        // Does nothing when the folders exist, so a test may call this once per case.
        std::filesystem::create_directories(mFolder.Path() / "home" / "config");
        // inDisplay is a copy, and these entries replace any the caller gave under the same names.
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
        // The version text is joined from adjacent literals, so CORVANE_VERSION must itself be a
        // string literal.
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

// Qt would look for a display first, and end the program where there is none.
TEST_F(CorvaneProgram, AWrongOptionPrintsTheUsageAndExits2WithoutADisplay) {
    // The same bad option runs with and without a platform named, as xcb could not start without a
    // display. In the third case -platform and its value, then a lesson, come before -z, and the
    // message must still name -z.
    const struct {
        std::vector<std::string> line;
        const char* platform;
        const char* says;
    } cases[] = {
        {{CORVANE_PATH, "--bogus"}, "", "Corvane: unknown option --bogus\n"},
        {{CORVANE_PATH, "--bogus"}, "xcb", "Corvane: unknown option --bogus\n"},
        {{CORVANE_PATH, "-platform", "xcb", "lesson.tvfl", "-z"}, "", "Corvane: unknown option -z\n"},
        {{CORVANE_PATH, "--port"}, "xcb", "Corvane: --port needs a device path\n"},
    };
    for (const auto& c : cases) {
        // The first two cases share their last argument, so the platform is needed to tell them
        // apart.
        SCOPED_TRACE(c.line.back() + std::string(" with QT_QPA_PLATFORM=") + c.platform);
        RunningProgram program(c.line,
                               Environment({{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", c.platform}}),
                               mFolder.Path());
        ASSERT_TRUE(program.Started());
        const SRun run = program.Finish(std::chrono::seconds(10));
        EXPECT_EQ(run.exitCode, 2) << run.err;
        // The complaint has to open the error output, with the usage somewhere in it; standard
        // output stays empty.
        EXPECT_TRUE(run.err.starts_with(c.says)) << run.err;
        EXPECT_NE(run.err.find("usage: Corvane"), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
}

TEST_F(CorvaneProgram, SaysWhyAPortNamedOnTheLineCannotBeOpened) {
    // Qt's offscreen platform needs no display, so the program can get as far as trying the port.
    RunningProgram program({CORVANE_PATH, "--port", "/dev/nosuch"}, Environment({{"QT_QPA_PLATFORM", "offscreen"}}),
                           mFolder.Path());
    ASSERT_TRUE(program.Started());
    const std::string expected = "Corvane: cannot open /dev/nosuch: no such file or directory";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Polls, since the program may keep running after the message. An early exit or the deadline
    // ends the wait too, and the check below then decides.
    while (program.ErrorSoFar().find(expected) == std::string::npos && !program.Exited() &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const SRun run = program.Finish(std::chrono::milliseconds(0));
    EXPECT_NE(run.err.find(expected), std::string::npos) << run.err;
}

TEST_F(CorvaneProgram, TheRunScriptsBoardDrawsItsDemoStrokesOnlyOnAFirstStart) {
    const auto environment = Environment({{"QT_QPA_PLATFORM", "offscreen"}});
    // Lies under the XDG_CONFIG_HOME that Environment sets.
    const std::filesystem::path preferences = mFolder.Path() / "home" / "config" / "Corvane" / "Corvane";
    const std::filesystem::path lesson = mFolder.Path() / "lesson1.tvfl";
    std::filesystem::copy_file(CORVANE_TEST_DATA "/document/two-snapshots.tvfl", lesson);
    // Strokes are expected only when there are neither preferences nor a lesson; the second and
    // third cases each change one of the two.
    const struct {
        const char* start;
        bool preferencesThere;
        std::vector<std::string> corvaneArguments;
        bool draws;
    } cases[] = {
        {"first start", false, {}, true},
        {"first start with a lesson named", false, {lesson.string()}, false},
        {"a later start", true, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        // Clears what an earlier case left; a missing file is no error here.
        std::filesystem::remove(preferences);
        if (c.preferencesThere) {
            std::filesystem::create_directories(preferences.parent_path());
            // An empty file is enough to count as a later start. The temporary stream closes at
            // the end of the statement, before the script runs.
            std::ofstream(preferences) << "";
        }
        std::vector<std::string> line = {CORVANE_RUN_SCRIPT, "--no-build", "--sim", "--build-dir", CORVANE_BUILD_DIR};
        // What follows the -- is meant for the program and not for the script; the second case
        // ends in -- and the lesson's path.
        if (!c.corvaneArguments.empty()) line.push_back("--");
        line.insert(line.end(), c.corvaneArguments.begin(), c.corvaneArguments.end());
        // The script runs here, and the loop below reads its output from the file stdout in this
        // folder.
        const std::filesystem::path output = mFolder.Path() / "run";
        std::filesystem::create_directories(output);
        RunningProgram script(line, environment, output);
        ASSERT_TRUE(script.Started());
        // The script says what its board will do before the board does anything; it is stopped then.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (ReadAll(output / "stdout").find("simulated touch board") == std::string::npos && !script.Exited() &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        const SRun run = script.Finish(std::chrono::milliseconds(0));
        // Must hold first: without the board's line, missing strokes would prove nothing in the
        // two cases that expect none.
        ASSERT_NE(run.out.find("simulated touch board"), std::string::npos) << run.out << run.err;
        // Compares found with expected, so a false draws fails when the text does appear.
        EXPECT_EQ(run.out.find("it draws a few strokes") != std::string::npos, c.draws) << run.out;
    }
}

}  // namespace
