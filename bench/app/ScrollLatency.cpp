// Scrolling the Snapshots strip of a lesson of 1,000 heavy pages (150 strokes
// of 60 samples) in the running program, on an X server of its own (Xvfb with
// openbox), input through XTest, the strip's pixels read back from the server
// until they change. Each of a wheel notch, a click on the lower arrow and a
// click in the track below the thumb is timed from the input to the strip's
// new rows; a drag of the thumb by about a screen of rows every 16 ms counts the
// steps whose rows showed before the next step. Goals: every step shows within
// one frame (16 ms), and every drag step is painted.
//
//   scroll_latency [--baseline OTHER-CORVANE] [--pages N] [--repeats N]
//
// With --baseline the same run is made with the other build's program first, for figures side by side.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "LessonFileWriter.h"
#include "ProgramRun.h"
#include "TempFolder.h"
#include "XPointerProbe.h"
#include "XSession.h"

namespace {

using Clock = std::chrono::steady_clock;
using Pixels = std::vector<std::uint32_t>;

// The document window's content as its view resource lays it out: 668 pixels high, the strip's list at
// (8, 100), 220 x 292, its bar of 277 pixels at its right.
constexpr int kContentHeight = 668;
constexpr int kListLeft = 8, kListTop = 100, kListWidth = 220, kListHeight = 292;
constexpr int kBarX = kListLeft + kListWidth + 8, kBarHeight = 277;
constexpr int kFrameMs = 16;
constexpr int kDragSteps = 20;

struct Figures {
    std::vector<double> wheelMs, arrowMs, pageMs;  // -1: no change within a second
    int dragPainted = 0;
    int dragUnchanged = 0;  // steps whose rows never showed before the next step
};

class StripRig {
public:
    StripRig(const std::string& inCorvane, const std::filesystem::path& inLesson, const std::filesystem::path& inHome)
        : mProgram({inCorvane, inLesson.string()}, mSession.ProgramEnvironment(inHome), inHome.parent_path()) {
        if (!mSession.Ready()) throw std::runtime_error("no X server with a window manager");
        if (!mProgram.Started()) throw std::runtime_error("cannot start " + inCorvane);
        mWindow = mSession.WaitForWindow(inLesson.stem().string() + ".*", std::chrono::seconds(60));
        if (mWindow.empty()) throw std::runtime_error("no window: " + mProgram.ErrorSoFar());
        if (!mSession.WaitForNoWindow("Corvane", std::chrono::seconds(60)))
            throw std::runtime_error("the splash stayed");
        mSession.Output("xdotool windowactivate --sync " + mWindow);
        mProbe = std::make_unique<XPointerProbe>(mSession.Display().c_str());
        int width = 0, height = 0;
        const std::string geometry = mSession.Output("xdotool getwindowgeometry " + mWindow);
        const size_t size = geometry.find("Geometry: ");
        if (size == std::string::npos || std::sscanf(geometry.c_str() + size, "Geometry: %dx%d", &width, &height) != 2)
            throw std::runtime_error("no geometry: " + geometry);
        mMenuBar = height - kContentHeight;
        const Point origin = mProbe->WindowOrigin(std::stoul(mWindow));
        mLeft = origin.h;
        mTop = origin.v + mMenuBar;
        Settle();
    }

    Pixels Shown() {
        return mProbe->Pixels(std::stoul(mWindow), kListLeft, kListTop + mMenuBar, kListWidth, kListHeight);
    }
    // Until two readings a fifth of a second apart agree.
    Pixels Settle() {
        Pixels last = Shown();
        for (int i = 0; i < 100; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            Pixels now = Shown();
            if (now == last) return now;
            last = std::move(now);
        }
        return last;
    }
    // Milliseconds from inAct to the strip's first change, -1 when none comes within inLimitMs.
    template <class Act>
    double TimeToChange(Act inAct, int inLimitMs = 1000) {
        const Pixels before = Shown();
        const auto start = Clock::now();
        inAct();
        while (Clock::now() - start < std::chrono::milliseconds(inLimitMs)) {
            if (Shown() != before) return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
        return -1;
    }

    void MoveTo(int inPortX, int inPortY) { mProbe->MoveTo(mLeft + inPortX, mTop + inPortY); }
    void Click(int inPortX, int inPortY) {
        MoveTo(inPortX, inPortY);
        mProbe->Button(1, true);
        mProbe->Button(1, false);
    }
    void Wheel(bool inDown) {
        MoveTo(kListLeft + 100, kListTop + 150);
        mProbe->Button(inDown ? 5 : 4, true);
        mProbe->Button(inDown ? 5 : 4, false);
    }
    XPointerProbe& Probe() { return *mProbe; }

private:
    ProgramTest::XSession mSession;
    ProgramTest::RunningProgram mProgram;
    std::string mWindow;
    std::unique_ptr<XPointerProbe> mProbe;
    int mMenuBar = 0;
    int mLeft = 0, mTop = 0;  // the content's top-left on the root window
};

void Add(std::vector<double>& ioTimes, double inMs) { ioTimes.push_back(inMs); }

// The thumb taken at the top, a little below its upper end, and moved down a screen of rows at a time, a step every
// frame.
void Drag(StripRig& ioRig, Figures& ioFigures) {
    // A pixel along the bar is about a screen of rows of this lesson.
    const int thumbY = kListTop + 16 + 6;
    ioRig.MoveTo(kBarX, thumbY);
    ioRig.Probe().Button(1, true);
    ioRig.Settle();
    for (int step = 1; step <= kDragSteps; ++step) {
        const Pixels before = ioRig.Shown();
        const auto start = Clock::now();
        ioRig.MoveTo(kBarX, thumbY + step);
        bool painted = false;
        while (Clock::now() - start < std::chrono::milliseconds(kFrameMs)) {
            if (ioRig.Shown() != before) {
                painted = true;
                break;
            }
        }
        if (painted) ++ioFigures.dragPainted;
        std::this_thread::sleep_until(start + std::chrono::milliseconds(kFrameMs));
        if (!painted && ioRig.Shown() == before) ++ioFigures.dragUnchanged;
    }
    ioRig.Probe().Button(1, false);
    ioRig.Settle();
}

Figures Measure(const std::string& inCorvane, const std::filesystem::path& inLesson,
                const std::filesystem::path& inHome, int inRepeats) {
    Figures figures;
    StripRig rig(inCorvane, inLesson, inHome);
    // The drag first, while the thumb is where the lesson opened it: at the top.
    Drag(rig, figures);
    for (int i = 0; i < inRepeats; ++i) {
        Add(figures.wheelMs, rig.TimeToChange([&] { rig.Wheel(true); }));
        rig.Settle();
        Add(figures.arrowMs, rig.TimeToChange([&] { rig.Click(kBarX, kListTop + kBarHeight - 6); }));
        rig.Settle();
        Add(figures.pageMs, rig.TimeToChange([&] { rig.Click(kBarX, kListTop + kBarHeight - 30); }));
        rig.Settle();
    }
    return figures;
}

std::string Summary(std::vector<double> inTimes) {
    const auto missed = std::count(inTimes.begin(), inTimes.end(), -1.0);
    inTimes.erase(std::remove(inTimes.begin(), inTimes.end(), -1.0), inTimes.end());
    std::sort(inTimes.begin(), inTimes.end());
    const auto within = std::count_if(inTimes.begin(), inTimes.end(), [](double ms) { return ms <= kFrameMs; });
    char line[160];
    if (inTimes.empty()) {
        std::snprintf(line, sizeof line, "no change in %zd", missed);
    } else {
        std::snprintf(line, sizeof line, "median %6.1f ms  max %6.1f ms  within a frame %2zd/%zu  no change %zd",
                      inTimes[inTimes.size() / 2], inTimes.back(), within, inTimes.size() + size_t(missed), missed);
    }
    return line;
}

void Print(const char* inBuild, const Figures& inFigures) {
    std::printf("%s\n", inBuild);
    std::printf("  wheel notch   %s\n", Summary(inFigures.wheelMs).c_str());
    std::printf("  arrow click   %s\n", Summary(inFigures.arrowMs).c_str());
    std::printf("  track click   %s\n", Summary(inFigures.pageMs).c_str());
    std::printf("  thumb drag    %d/%d steps painted within a frame, %d never before the next step\n",
                inFigures.dragPainted, kDragSteps, inFigures.dragUnchanged);
}

}  // namespace

int main(int argc, char** argv) {
    std::string baseline;
    int pages = 1000, repeats = 15;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--baseline" && i + 1 < argc) {
            baseline = argv[++i];
        } else if (arg == "--pages" && i + 1 < argc) {
            pages = std::atoi(argv[++i]);
        } else if (arg == "--repeats" && i + 1 < argc) {
            repeats = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--baseline OTHER-CORVANE] [--pages N] [--repeats N]\n", argv[0]);
            return 2;
        }
    }
    if (!ProgramTest::HavePrograms({"Xvfb", "openbox", "xdotool", "xprop"})) {
        std::fprintf(stderr, "scroll_latency: tools/setup-debian installs Xvfb, openbox and the X tools\n");
        return 1;
    }
    try {
        TempFolder folder("corvane-scroll-bench");
        const std::filesystem::path lesson = folder.Path() / "lesson.tvfl";
        LessonFileWriter::Write(lesson.string(), pages, 150, 60);
        std::printf("%d heavy pages, %d repeats\n", pages, repeats);
        for (const auto& [name, corvane] : {std::pair<std::string, std::string>{"baseline", baseline},
                                            std::pair<std::string, std::string>{"this build", CORVANE_PATH}}) {
            if (corvane.empty()) continue;
            const std::filesystem::path home = folder.Path() / (name == "baseline" ? "old" : "new") / "home";
            std::filesystem::create_directories(home / "config");
            Print((name + " (" + corvane + ")").c_str(), Measure(corvane, lesson, home, repeats));
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "scroll_latency: %s\n", error.what());
        return 1;
    }
    return 0;
}
