// The Snapshots strip of a lesson of forty pages scrolls in the running
// program as on any desktop, with input through XTest and the strip's pixels
// read back from the X server: an arrow steps a row, the wheel and a click in
// the track a page, and Page Down, End and Home, once the strip has the
// keyboard, a page and to either end.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "LessonFileWriter.h"
#include "ProgramRun.h"
#include "TempFolder.h"
#include "XPointerProbe.h"
#include "XSession.h"

namespace {

using namespace ProgramTest;
using Pixels = std::vector<std::uint32_t>;

// The document window's content as its view resource lays it out: 668 pixels high, the strip's list at
// (8, 100), 220 x 292, its bar of 277 pixels at its right. A row of thumbnails is 102 pixels, a page 292.
constexpr int kContentHeight = 668;
constexpr int kListLeft = 8, kListTop = 100, kListWidth = 220, kListHeight = 292;
constexpr int kBarHeight = 277;
constexpr int kRow = 102;
// The list's pixels, within the focus ring the strip shows while it has the keyboard.
constexpr int kInset = 4;
constexpr int kShownWidth = kListWidth - 2 * kInset, kShownHeight = kListHeight - 2 * kInset;

class ScrollingOnDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HavePrograms({"Xvfb", "openbox", "xdotool", "xprop"}))
            GTEST_SKIP() << "tools/setup-debian installs the X tools";
        ASSERT_TRUE(mSession.Ready()) << "no X server with a window manager";
        std::filesystem::create_directories(mFolder.Path() / "home" / "config");
        mLesson = mFolder.Path() / "lesson.tvfl";
        LessonFileWriter::Write(mLesson.string(), 40, 3, 20);
    }

    // Starts the program on the lesson and finds the strip in its window.
    void Start() {
        mCorvane =
            std::make_unique<RunningProgram>(std::vector<std::string>{CORVANE_PATH, mLesson.string()},
                                             mSession.ProgramEnvironment(mFolder.Path() / "home"), mFolder.Path());
        ASSERT_TRUE(mCorvane->Started());
        mWindow = mSession.WaitForWindow("lesson.*", std::chrono::seconds(30));
        ASSERT_FALSE(mWindow.empty()) << mCorvane->ErrorSoFar();
        // Until the splash goes the program dispatches no input.
        ASSERT_TRUE(mSession.WaitForNoWindow("Corvane", std::chrono::seconds(30))) << "the splash stayed";
        int width = 0, height = 0;
        const std::string geometry = mSession.Output("xdotool getwindowgeometry " + mWindow);
        const size_t size = geometry.find("Geometry: ");
        ASSERT_NE(size, std::string::npos) << geometry;
        ASSERT_EQ(std::sscanf(geometry.c_str() + size, "Geometry: %dx%d", &width, &height), 2) << geometry;
        mMenuBar = height - kContentHeight;
        ASSERT_TRUE(mMenuBar >= 0 && mMenuBar < 80) << geometry;
        mSession.Output("xdotool windowactivate --sync " + mWindow);
    }

    // The strip's pixels once two readings a fifth of a second apart agree and show more than one colour.
    Pixels Settled() {
        Pixels last = Shown();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            Pixels now = Shown();
            if (now == last && !now.empty() && !OneColour(now)) return now;
            last = std::move(now);
        }
        ADD_FAILURE() << "the strip did not settle";
        return last;
    }
    // The strip's pixels once they differ from inBefore and have settled; inBefore when they never change.
    Pixels ChangedFrom(const Pixels& inBefore) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            if (Shown() != inBefore) return Settled();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return inBefore;
    }

    // Window coordinates of a port point.
    std::string At(int inPortX, int inPortY) const {
        return std::to_string(inPortX) + " " + std::to_string(inPortY + mMenuBar);
    }
    void ClickAt(int inPortX, int inPortY, int inButton = 1) {
        mSession.Output("xdotool mousemove --window " + mWindow + " " + At(inPortX, inPortY) + " click " +
                        std::to_string(inButton));
    }
    void Key(const std::string& inKey) { mSession.Output("xdotool key --clearmodifiers " + inKey); }

    // The bar's middle, inDown pixels below its top.
    static constexpr int kBarX = kListLeft + kListWidth + 8;
    static int BarY(int inDown) { return kListTop + inDown; }

    XSession mSession;
    TempFolder mFolder{"corvane-scroll-test"};
    std::filesystem::path mLesson;
    std::unique_ptr<RunningProgram> mCorvane;
    std::string mWindow;
    int mMenuBar = 0;

private:
    Pixels Shown() {
        XPointerProbe probe(mSession.Display().c_str());
        return probe.Pixels(std::stoul(mWindow), kListLeft + kInset, kListTop + kInset + mMenuBar, kShownWidth,
                            kShownHeight);
    }
    static bool OneColour(const Pixels& inPixels) {
        for (std::uint32_t pixel : inPixels)
            if (pixel != inPixels.front()) return false;
        return true;
    }
};

// Whether inAfter shows inBefore moved up by inRows pixels.
bool ShowsMovedUp(const Pixels& inBefore, const Pixels& inAfter, int inRows) {
    if (inBefore.size() != inAfter.size() || inRows >= kShownHeight) return false;
    const auto kept = std::ptrdiff_t(kShownHeight - inRows) * kShownWidth;
    return std::equal(inBefore.begin() + std::ptrdiff_t(inRows) * kShownWidth, inBefore.end(), inAfter.begin(),
                      inAfter.begin() + kept);
}

TEST_F(ScrollingOnDesktop, TheSnapshotsStripScrollsByArrowsWheelTrackAndPageKeys) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const Pixels top = Settled();

    // The lower arrow steps a row down, the upper one back.
    ClickAt(kBarX, BarY(kBarHeight - 6));
    const Pixels aRowDown = ChangedFrom(top);
    EXPECT_TRUE(ShowsMovedUp(top, aRowDown, kRow)) << "an arrow steps a row";
    ClickAt(kBarX, BarY(6));
    EXPECT_TRUE(ChangedFrom(aRowDown) == top) << "the other arrow steps back";

    // A notch of the wheel over the thumbnails scrolls them by as much as a click in the track below the thumb.
    ClickAt(kListLeft + 100, kListTop + 150, 5);
    const Pixels wheeled = ChangedFrom(top);
    EXPECT_FALSE(wheeled == top) << "the wheel scrolls";
    ClickAt(kListLeft + 100, kListTop + 150, 4);
    EXPECT_TRUE(ChangedFrom(wheeled) == top) << "and back";
    ClickAt(kBarX, BarY(kBarHeight - 40));
    const Pixels aPageDown = ChangedFrom(top);
    EXPECT_TRUE(aPageDown == wheeled) << "the track steps a page, as far as a notch of the wheel goes here";

    // With the strip's first thumbnail clicked, the keys: Page Down a page, End to the last row, Home back.
    ClickAt(kListLeft + 100, kListTop + 150, 4);
    ChangedFrom(aPageDown);
    ClickAt(kListLeft + 50, kListTop + 50);
    const Pixels chosen = Settled();
    Key("Next");
    EXPECT_TRUE(ChangedFrom(chosen) == aPageDown) << "Page Down";
    Key("End");
    const Pixels bottom = ChangedFrom(aPageDown);
    EXPECT_FALSE(bottom == aPageDown) << "End";
    Key("Home");
    EXPECT_TRUE(ChangedFrom(bottom) == chosen) << "Home";
}

}  // namespace
