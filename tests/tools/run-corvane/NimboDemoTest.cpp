// tools/run-corvane --board nimbo as a presenter starts it on an X desktop
// with a window manager: the simulated Nimbo board brings projector mode up,
// answers its calibration, its strokes then drive the pointer, and the
// presenter annotates a program in front from the Dashboard and leaves the
// annotation with the Dashboard's Esc.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <QImage>
#include <QString>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "ProgramRun.h"
#include "TempFolder.h"
#include "XPointerProbe.h"
#include "XSession.h"

namespace {

using namespace ProgramTest;

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 800;

// The demo's last stroke ends at board (3600, 2600); the board, 0 to 4110 across and 300 to 2900
// down, covers the whole screen once its corners are the calibration's.
constexpr double kEndH = 3600.0 / 4110 * kScreenWidth;
constexpr double kEndV = (2600.0 - 300) / 2600 * kScreenHeight;

bool NearTheEnd(const Point& inPointer) {
    return std::abs(inPointer.h - kEndH) <= 2 && std::abs(inPointer.v - kEndV) <= 2;
}

// The processes whose parent is inParent: the script's Corvane and simulator.
std::vector<pid_t> ChildrenOf(pid_t inParent) {
    std::vector<pid_t> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        const size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        pid_t parent = 0;
        if (rest >> state >> parent && parent == inParent) children.push_back(std::stoi(entry.path().filename()));
    }
    return children;
}

// How many pixels of the screen show the red pen's ink.
int RedPixels(const XSession& inSession, const std::filesystem::path& inFile) {
    inSession.Output("import -window root '" + inFile.string() + "'");
    const QImage shot(QString::fromStdString(inFile.string()));
    int red = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb pixel = shot.pixel(x, y);
            if (qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60) ++red;
        }
    return red;
}

// Waits for the screen to show red ink (inShown) or none, until the deadline.
bool UntilRedInk(const XSession& inSession, const std::filesystem::path& inFile, bool inShown,
                 std::chrono::steady_clock::time_point inDeadline) {
    constexpr int kStroke = 300;  // pixels of a written line, more than any red the desktop shows
    while (std::chrono::steady_clock::now() < inDeadline) {
        if ((RedPixels(inSession, inFile) >= kStroke) == inShown) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

}  // namespace

TEST(RunCorvaneNimbo, TheDemoCalibratesMovesThePointerAndAnnotatesTheProgramInFront) {
    if (!HavePrograms({"Xvfb", "openbox", "xdotool", "xprop", "xlogo", "import"}))
        GTEST_SKIP() << "tools/setup-debian installs the X tools";
    XSession session;
    ASSERT_TRUE(session.Ready()) << "no X server with a window manager";
    TempFolder folder("corvane-run-nimbo");
    const std::filesystem::path home = folder.Path() / "home";
    std::filesystem::create_directories(home / "config");
    XPointerProbe probe(session.Display().c_str());
    ASSERT_TRUE(probe.IsOpen());
    ASSERT_FALSE(NearTheEnd(probe.Pointer())) << "the pointer starts where the demo ends";

    RunningProgram script({RUN_CORVANE, "--no-build", "--sim", "--board", "nimbo", "--build-dir", CORVANE_BUILD_DIR},
                          EnvironmentWith({{"DISPLAY", session.Display()},
                                           {"QT_QPA_PLATFORM", "xcb"},
                                           {"WAYLAND_DISPLAY", ""},
                                           {"XDG_SESSION_TYPE", ""},
                                           {"HOME", home.string()},
                                           {"XDG_CONFIG_HOME", (home / "config").string()},
                                           {"TMPDIR", folder.Path().string()},
                                           {"DBUS_SESSION_BUS_ADDRESS", ""}}),
                          folder.Path());
    ASSERT_TRUE(script.Started());

    // The pointer rests where the strokes end only until the presenter turns to the Dashboard, a
    // tenth of a second or so: the server is asked often, on a connection of the test's own.
    Point now = probe.Pointer();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!NearTheEnd(now) && !script.Exited() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        now = probe.Pointer();
    }
    EXPECT_TRUE(NearTheEnd(now)) << "the pointer is at " << now.h << "," << now.v << ", not at the demo's end " << kEndH
                                 << "," << kEndV << ": " << script.ErrorSoFar();
    EXPECT_FALSE(session.WaitForWindow("Dashboard", std::chrono::seconds(5)).empty()) << "projector mode is not on";

    const std::filesystem::path shot = folder.Path() / "screen.png";
    const auto inkDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    EXPECT_TRUE(UntilRedInk(session, shot, true, inkDeadline)) << "no annotation ink showed: " << script.ErrorSoFar();
    EXPECT_TRUE(UntilRedInk(session, shot, false, inkDeadline)) << "the annotation did not end";
    EXPECT_FALSE(session.WaitForWindow("xlogo", std::chrono::seconds(5)).empty()) << "the program is not in front";

    // A Corvane held in a modal dialog may outlast the script that started it.
    const std::vector<pid_t> children = ChildrenOf(script.Pid());
    const SRun run = script.Finish(std::chrono::milliseconds(0));
    for (pid_t child : children) {
        if (kill(child, 0) == 0) kill(child, SIGKILL);
    }
    EXPECT_NE(run.out.find("simulated nimbo board"), std::string::npos) << run.out;
}
