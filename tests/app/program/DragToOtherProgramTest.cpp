// A snapshot dragged out of the running program onto a window of another
// toolkit (a GTK drop target, tools under Xvfb with openbox): the target gets
// the page's file, written before the drop is done, and its picture, and a
// thumbnail that already has the focus drags as well as the first time.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "ProgramRun.h"
#include "TempFolder.h"
#include "XSession.h"

namespace {

using namespace ProgramTest;
namespace fs = std::filesystem;

constexpr int kTargetLeft = 1110, kTargetTop = 300, kTargetWidth = 160, kTargetHeight = 400;
// The first thumbnail's picture, from the document window's top-left.
constexpr int kThumbnailH = 66, kThumbnailV = 144;

bool HaveGtkForPython() {
    return std::system(
               "/usr/bin/python3 -c \"import gi; gi.require_version('Gtk', '3.0'); "
               "from gi.repository import Gtk\" > /dev/null 2>&1") == 0;
}

// The window's top-left on the screen, as xdotool reports it.
bool WindowPosition(const XSession& inSession, const std::string& inWindow, int& outH, int& outV) {
    std::istringstream text(inSession.Output("xdotool getwindowgeometry --shell " + inWindow));
    outH = outV = -1;
    for (std::string line; std::getline(text, line);) {
        if (line.rfind("X=", 0) == 0) outH = std::stoi(line.substr(2));
        if (line.rfind("Y=", 0) == 0) outV = std::stoi(line.substr(2));
    }
    return outH >= 0 && outV >= 0;
}

bool WaitForFile(const fs::path& inFile, std::chrono::milliseconds inLimit) {
    const auto deadline = std::chrono::steady_clock::now() + inLimit;
    while (!fs::exists(inFile) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return fs::exists(inFile);
}

// Presses at the point, moves in steps over the screen to the target's middle and lets go there once the target
// has told the program it would take the drop (inOver made): a release before that answer is a drag given up.
// The drag tells the target where it is as the pointer moves, and on a busy machine it may start only once the
// pointer is there: the hand stirs over the target until the answer comes.
bool DragTo(const XSession& inSession, int inH, int inV, const fs::path& inOver) {
    const int toH = kTargetLeft + kTargetWidth / 2, toV = kTargetTop + kTargetHeight / 2;
    fs::remove(inOver);
    std::string line = "xdotool mousemove " + std::to_string(inH) + " " + std::to_string(inV) + " mousedown 1";
    for (int step = 1; step <= 8; ++step) {
        line += " mousemove " + std::to_string(inH + (toH - inH) * step / 8) + " " +
                std::to_string(inV + (toV - inV) * step / 8);
    }
    inSession.Output(line);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    bool over = false;
    for (int stir = 0; !over && std::chrono::steady_clock::now() < deadline; ++stir) {
        inSession.Output("xdotool mousemove " + std::to_string(toH + 3 * (stir % 2)) + " " + std::to_string(toV + 3));
        over = WaitForFile(inOver, std::chrono::milliseconds(200));
    }
    inSession.Output("xdotool mouseup 1");
    return over;
}

nlohmann::json WaitForReport(const fs::path& inReport, std::chrono::seconds inLimit) {
    WaitForFile(inReport, std::chrono::duration_cast<std::chrono::milliseconds>(inLimit));
    std::ifstream in(inReport);
    return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
}

TEST(DragToOtherProgram, AGtkWindowGetsTheSnapshotsFileAndPictureEachTime) {
    if (!HavePrograms({"Xvfb", "openbox", "xdotool", "xprop"}) || !HaveGtkForPython())
        GTEST_SKIP() << "tools/setup-debian installs the X tools and GTK for Python";
    XSession session;
    ASSERT_TRUE(session.Ready()) << "no X server with a window manager";
    TempFolder folder("corvane-drag-out-test");
    const fs::path home = folder.Path() / "home";
    fs::create_directories(home / "config");
    fs::create_directories(folder.Path() / "target");
    fs::create_directories(folder.Path() / "corvane");
    fs::copy_file(CORVANE_TEST_DATA "/document/two-snapshots.tvfl", home / "lesson1.tvfl");
    const fs::path report = folder.Path() / "report.json";

    RunningProgram target({"/usr/bin/python3", GTK_DROP_TARGET, report.string(), std::to_string(kTargetLeft),
                           std::to_string(kTargetTop), std::to_string(kTargetWidth), std::to_string(kTargetHeight)},
                          EnvironmentWith({{"DISPLAY", session.Display()}}), folder.Path() / "target");
    ASSERT_FALSE(session.WaitForWindow("Drop Target", std::chrono::seconds(20)).empty()) << target.ErrorSoFar();
    RunningProgram corvane({CORVANE_PATH, (home / "lesson1.tvfl").string()},
                           EnvironmentWith({{"DISPLAY", session.Display()},
                                            {"QT_QPA_PLATFORM", "xcb"},
                                            {"HOME", home.string()},
                                            {"XDG_CONFIG_HOME", (home / "config").string()},
                                            {"DBUS_SESSION_BUS_ADDRESS", ""}}),
                           folder.Path() / "corvane");
    const std::string window = session.WaitForWindow("lesson1.*", std::chrono::seconds(20));
    ASSERT_FALSE(window.empty()) << corvane.ErrorSoFar();
    // Until the splash goes the program dispatches no input.
    ASSERT_TRUE(session.WaitForNoWindow("Corvane", std::chrono::seconds(20))) << "the splash stayed";
    int left = 0, top = 0;
    ASSERT_TRUE(WindowPosition(session, window, left, top));

    // The second time the thumbnail is selected and has the focus ring around it. A press there within the
    // double-click time of the last (Qt's 400 ms: no settings daemon on this desktop) would be a double click,
    // which opens the selection panel: the presenter's second drag comes later, as a hand's does.
    constexpr auto kPastADoubleClick = std::chrono::milliseconds(500);
    std::chrono::steady_clock::time_point lastDrop;
    for (const char* time : {"first", "second"}) {
        SCOPED_TRACE(time);
        fs::remove(report);
        std::this_thread::sleep_until(lastDrop + kPastADoubleClick);
        ASSERT_TRUE(DragTo(session, left + kThumbnailH, top + kThumbnailV, report.string() + ".over"))
            << "the drag never reached the target";
        const nlohmann::json got = WaitForReport(report, std::chrono::seconds(15));
        lastDrop = std::chrono::steady_clock::now();
        ASSERT_TRUE(got.is_object()) << "the target got no drop";
        const auto& offered = got["offered"];
        EXPECT_NE(std::find(offered.begin(), offered.end(), "text/uri-list"), offered.end());
        EXPECT_NE(std::find(offered.begin(), offered.end(), "image/png"), offered.end());
        ASSERT_EQ(got["files"].size(), 1u) << got.dump();
        EXPECT_TRUE(got["files"][0]["exists"].get<bool>()) << "written before the drop was done";
        EXPECT_GT(got["files"][0]["size"].get<long>(), 0);
        EXPECT_EQ(fs::path(got["files"][0]["uri"].get<std::string>()).filename().string().rfind("First", 0), 0u);
        EXPECT_GT(got["image"]["bytes"].get<long>(), 0) << got.dump();
        EXPECT_GT(got["image"]["width"].get<int>(), 0);
    }
}

}  // namespace
