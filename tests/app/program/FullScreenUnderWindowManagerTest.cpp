// The full-screen board as a presenter meets it on a desktop with a window
// manager: Ctrl+F fills the screen and the toolbar stays above it.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "ProgramRun.h"
#include "TempFolder.h"
#include "XSession.h"

namespace {

using namespace ProgramTest;

// The window ids of _NET_CLIENT_LIST_STACKING, bottom first, as xdotool prints them (decimal).
std::vector<unsigned long> Stacking(const XSession& inSession) {
    const std::string line = inSession.Output("xprop -root _NET_CLIENT_LIST_STACKING");
    std::vector<unsigned long> ids;
    for (size_t at = line.find("0x"); at != std::string::npos; at = line.find("0x", at + 2)) {
        ids.push_back(std::stoul(line.substr(at), nullptr, 16));
    }
    return ids;
}

TEST(FullScreenUnderWindowManager, TheToolbarShowsAboveTheFullScreenBoard) {
    if (!HavePrograms({"Xvfb", "openbox", "xdotool", "xprop"}))
        GTEST_SKIP() << "tools/setup-debian installs the X tools";
    XSession session;
    ASSERT_TRUE(session.Ready()) << "no X server with a window manager";
    TempFolder folder("corvane-fullscreen-test");
    std::filesystem::create_directories(folder.Path() / "home" / "config");
    RunningProgram corvane({CORVANE_PATH},
                           EnvironmentWith({{"DISPLAY", session.Display()},
                                            {"QT_QPA_PLATFORM", "xcb"},
                                            {"HOME", (folder.Path() / "home").string()},
                                            {"XDG_CONFIG_HOME", (folder.Path() / "home" / "config").string()},
                                            {"DBUS_SESSION_BUS_ADDRESS", ""}}),
                           folder.Path());
    ASSERT_TRUE(corvane.Started());
    const std::string window = session.WaitForWindow("Untitled.*", std::chrono::seconds(20));
    ASSERT_FALSE(window.empty()) << corvane.ErrorSoFar();
    // Until the splash goes the program dispatches no input.
    ASSERT_TRUE(session.WaitForNoWindow("Corvane", std::chrono::seconds(20))) << "the splash stayed";
    session.Output("xdotool windowactivate --sync " + window + " key --clearmodifiers ctrl+f");
    const std::string tools = session.WaitForWindow("Tools.*", std::chrono::seconds(10));
    ASSERT_FALSE(tools.empty()) << "no toolbar in full screen";
    // The board is the client that covers the screen; the toolbar must be above it.
    const unsigned long toolbar = std::stoul(tools);
    unsigned long board = 0;
    std::vector<unsigned long> order;
    for (int i = 0; i < 50 && (board == 0 || order.back() != toolbar); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        order = Stacking(session);
        board = 0;
        for (unsigned long id : order) {
            const std::string geometry = session.Output("xdotool getwindowgeometry " + std::to_string(id));
            if (id != toolbar && geometry.find("Geometry: 1280x800") != std::string::npos) board = id;
        }
    }
    ASSERT_NE(board, 0u) << "no window covers the screen: " << session.Output("xprop -root _NET_CLIENT_LIST_STACKING");
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.back(), toolbar) << "the toolbar is not the topmost window";
}

}  // namespace
