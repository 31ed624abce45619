// The document window as the desktop shows it: the title names the lesson
// and the program, and marks unsaved changes until they are saved; the first
// window opens in the middle of the screen, and painting it wakes no crowd of
// helper threads.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "ProgramRun.h"
#include "TempFolder.h"
#include "XSession.h"

namespace {

using namespace ProgramTest;

class DocumentWindowOnDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HavePrograms({"Xvfb", "openbox", "xdotool", "xprop"}))
            GTEST_SKIP() << "tools/setup-debian installs the X tools";
        ASSERT_TRUE(mSession.Ready()) << "no X server with a window manager";
        std::filesystem::create_directories(mFolder.Path() / "home" / "config");
    }
    std::vector<std::string> Environment() const { return mSession.ProgramEnvironment(mFolder.Path() / "home"); }
    // The window's title as the window manager has it, once it reads inWanted (or at the limit).
    std::string TitleOnceItReads(const std::string& inWindow, const std::string& inWanted) const {
        std::string title;
        for (int i = 0; i < 50; ++i) {
            title = mSession.Output("xprop -id " + inWindow + " _NET_WM_NAME");
            if (title.find('"' + inWanted + '"') != std::string::npos) return inWanted;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return title;
    }

    // Whether the window shows what was painted into it, waiting up to the limit: a window not yet
    // painted is one colour.
    bool PaintedWithin(const std::string& inWindow, std::chrono::seconds inLimit) const {
        const auto deadline = std::chrono::steady_clock::now() + inLimit;
        do {
            const std::string colours =
                mSession.Output("xwd -silent -id " + inWindow + " | convert xwd:- -format %k info:");
            if (std::atoi(colours.c_str()) > 1) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }

    XSession mSession;
    TempFolder mFolder{"corvane-window-test"};
};

// The threads of a process that carry the name Qt gives its pool's helpers.
int PooledThreads(pid_t inPid) {
    int count = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(inPid) + "/task", error)) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        if (name == "Thread (pooled)") ++count;
    }
    return count;
}

TEST_F(DocumentWindowOnDesktop, TheTitleNamesTheLessonAndTheProgramAndMarksUnsavedChanges) {
    const std::filesystem::path lesson = mFolder.Path() / "lesson1.tvfl";
    std::filesystem::copy_file(CORVANE_TEST_DATA "/document/two-snapshots.tvfl", lesson);
    RunningProgram corvane({CORVANE_PATH, lesson.string()}, Environment(), mFolder.Path());
    ASSERT_TRUE(corvane.Started());
    const std::string window = mSession.WaitForWindow("lesson1.*", std::chrono::seconds(20));
    ASSERT_FALSE(window.empty()) << corvane.ErrorSoFar();
    EXPECT_EQ(TitleOnceItReads(window, "lesson1 \u2014 Corvane"), "lesson1 \u2014 Corvane");

    // The first thumbnail clicked and duplicated: the snapshots change. Until the splash goes the program
    // dispatches no input.
    ASSERT_TRUE(mSession.WaitForNoWindow("Corvane", std::chrono::seconds(20))) << "the splash stayed";
    mSession.Output("xdotool windowactivate --sync " + window + " mousemove --window " + window + " 40 140 click 1");
    mSession.Output("xdotool key --clearmodifiers ctrl+d");
    EXPECT_EQ(TitleOnceItReads(window, "*lesson1 \u2014 Corvane"), "*lesson1 \u2014 Corvane");
    mSession.Output("xdotool key --clearmodifiers ctrl+s");
    EXPECT_EQ(TitleOnceItReads(window, "lesson1 \u2014 Corvane"), "lesson1 \u2014 Corvane") << "saved";
}

TEST_F(DocumentWindowOnDesktop, TheFirstWindowOpensInTheMiddleOfTheScreen) {
    RunningProgram corvane({CORVANE_PATH}, Environment(), mFolder.Path());
    ASSERT_TRUE(corvane.Started());
    const std::string window = mSession.WaitForWindow("Untitled.*", std::chrono::seconds(20));
    ASSERT_FALSE(window.empty()) << corvane.ErrorSoFar();
    int x = 0, y = 0, width = 0, height = 0;
    const std::string geometry = mSession.Output("xdotool getwindowgeometry " + window);
    const size_t position = geometry.find("Position: "), size = geometry.find("Geometry: ");
    ASSERT_TRUE(position != std::string::npos && size != std::string::npos) << geometry;
    ASSERT_EQ(std::sscanf(geometry.c_str() + position, "Position: %d,%d", &x, &y), 2) << geometry;
    ASSERT_EQ(std::sscanf(geometry.c_str() + size, "Geometry: %dx%d", &width, &height), 2) << geometry;
    // The screen is 1280 by 800; the window manager's frame and the menu bar may shift it by their height.
    EXPECT_LE(std::abs((x + width / 2) - 640), 2) << geometry;
    EXPECT_LE(std::abs((y + height / 2) - 400), 30) << geometry;
}

// Each idle helper Qt's pool keeps wakes for its share of a split fill; a helper lives 30 s unused, so
// the count after the first paint is the count that paint woke.
TEST_F(DocumentWindowOnDesktop, PaintingTheFirstWindowWakesOneHelperThreadAtMost) {
    if (!HavePrograms({"xwd", "convert"})) GTEST_SKIP() << "tools/setup-debian installs xwd and ImageMagick";
    RunningProgram corvane({CORVANE_PATH}, Environment(), mFolder.Path());
    ASSERT_TRUE(corvane.Started());
    const std::string window = mSession.WaitForWindow("Untitled.*", std::chrono::seconds(20));
    ASSERT_FALSE(window.empty()) << corvane.ErrorSoFar();
    ASSERT_TRUE(PaintedWithin(window, std::chrono::seconds(20))) << corvane.ErrorSoFar();
    EXPECT_LE(PooledThreads(corvane.Pid()), 1);
}

}  // namespace
