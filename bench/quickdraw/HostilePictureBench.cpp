// Pictures made to be expensive: a few bytes that ask for an arc, text or a pen
// far larger than any screen. Each must draw into a 1920 x 1080 port in at
// most 50 ms and 64 MB (the peak_rss_mb counter is the process's peak).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QGuiApplication>
#include <functional>

#include "LGWorld.h"
#include "Pictures.h"
#include "QDGuards.h"
#include "QuickDraw.h"

namespace {

constexpr Rect kScreen{0, 0, 1080, 1920};

void NeedFonts() {
    if (QCoreApplication::instance() != nullptr) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "quickdraw_bench";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

double PeakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Records the drawing as a picture, then draws the picture into the screen.
void DrawRecorded(benchmark::State& state, const std::function<void()>& draw) {
    NeedFonts();
    LGWorld world(kScreen);
    StGrafPortSaver saver(world.GetMacGWorld());
    PicHandle picture = OpenPicture(&kScreen);
    draw();
    ClosePicture();
    PenNormal();
    TextSize(0);
    for (auto _ : state) DrawPicture(picture, &kScreen);
    state.counters["picture_bytes"] = double(GetHandleSize(picture));
    state.counters["peak_rss_mb"] = PeakRssMegabytes();
    KillPicture(picture);
}

void BM_ArcAroundTheScreen(benchmark::State& state) {
    DrawRecorded(state, [] {
        const Rect huge{-30000, -30000, 30000, 30000};
        PaintArc(&huge, 10, 300);
    });
}

void BM_HugeText(benchmark::State& state) {
    DrawRecorded(state, [] {
        TextSize(6000);
        MoveTo(-200, 1000);
        static const unsigned char kText[] = "\x03WWW";
        DrawString(kText);
    });
}

void BM_HugePenLine(benchmark::State& state) {
    DrawRecorded(state, [] {
        PenSize(30000, 30000);
        MoveTo(-29000, -29000);
        LineTo(1000, 500);
    });
}

void BM_HugeFramedOval(benchmark::State& state) {
    DrawRecorded(state, [] {
        PenSize(3, 3);
        const Rect huge{-30000, -30000, 30000, 30000};
        FrameOval(&huge);
    });
}

}  // namespace

BENCHMARK(BM_ArcAroundTheScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HugeText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HugePenLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HugeFramedOval)->Unit(benchmark::kMillisecond);
