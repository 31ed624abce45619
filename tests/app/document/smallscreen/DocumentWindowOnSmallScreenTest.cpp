// A new document's window on a 1024x768 screen under a window manager: the
// window, its frame included, lies inside the screen, so that its right edge,
// its tabs and the manager's close button can be reached.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "ProgramRun.h"
#include "TempFolder.h"
#include "XSession.h"

namespace {

using namespace ProgramTest;

constexpr int kWidth = 1024, kHeight = 768;

// A window's place on the screen with the window manager's frame around it.
struct FramedWindow {
    int left = 0, top = 0, right = 0, bottom = 0;
    std::string text;  // what the tools said, for the failure message
    bool Inside() const { return left >= 0 && top >= 0 && right <= kWidth && bottom <= kHeight; }
};

// The number xwininfo gives after inLabel, or -1.
int NumberAfter(const std::string& inText, const std::string& inLabel) {
    const size_t at = inText.find(inLabel);
    int value = -1;
    if (at == std::string::npos || std::sscanf(inText.c_str() + at + inLabel.size(), "%d", &value) != 1) return -1;
    return value;
}

// Where the client window is in root coordinates, from xwininfo (xdotool counts the frame's offset twice).
FramedWindow FramedPlaceOf(const XSession& inSession, const std::string& inWindow) {
    FramedWindow framed;
    const std::string info = inSession.Output("xwininfo -id " + inWindow);
    const std::string extents = inSession.Output("xprop -id " + inWindow + " _NET_FRAME_EXTENTS");
    framed.text = info + extents;
    const int x = NumberAfter(info, "Absolute upper-left X:"), y = NumberAfter(info, "Absolute upper-left Y:");
    const int width = NumberAfter(info, "Width:"), height = NumberAfter(info, "Height:");
    int frameLeft = 0, frameRight = 0, frameTop = 0, frameBottom = 0;
    const size_t equals = extents.find('=');
    if (width < 0 || height < 0 || equals == std::string::npos ||
        std::sscanf(extents.c_str() + equals + 1, "%d, %d, %d, %d", &frameLeft, &frameRight, &frameTop, &frameBottom) !=
            4) {
        framed.right = kWidth + 1;  // unknown: not inside
        return framed;
    }
    framed.left = x - frameLeft;
    framed.top = y - frameTop;
    framed.right = x + width + frameRight;
    framed.bottom = y + height + frameBottom;
    return framed;
}

TEST(DocumentWindowOnSmallScreen, TheNewDocumentsWindowWithItsFrameLiesInsideTheScreen) {
    if (!HavePrograms({"Xvfb", "openbox", "xdotool", "xprop", "xwininfo"}))
        GTEST_SKIP() << "tools/setup-debian installs the X tools";
    XSession session(kWidth, kHeight);
    ASSERT_TRUE(session.Ready()) << "no X server with a window manager";
    TempFolder folder("corvane-small-screen-test");
    std::filesystem::create_directories(folder.Path() / "home" / "config");
    RunningProgram corvane({CORVANE_PATH}, session.ProgramEnvironment(folder.Path() / "home"), folder.Path());
    ASSERT_TRUE(corvane.Started());
    const std::string window = session.WaitForWindow("Untitled.*", std::chrono::seconds(20));
    ASSERT_FALSE(window.empty()) << corvane.ErrorSoFar();

    // The window manager frames the window as it maps it: the window may settle a moment later.
    FramedWindow framed = FramedPlaceOf(session, window);
    for (int i = 0; i < 30 && !framed.Inside(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        framed = FramedPlaceOf(session, window);
    }
    EXPECT_TRUE(framed.Inside()) << framed.left << "," << framed.top << " to " << framed.right << "," << framed.bottom
                                 << "\n"
                                 << framed.text;
}

}  // namespace
