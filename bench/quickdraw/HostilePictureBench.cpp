// Pictures made to be expensive: a few bytes that ask for an arc (painted or
// inverted), text, a pen or a region far larger than any screen. Each must draw into a
// 1920 x 1080 port in at most 50 ms and 64 MB (the peak_rss_mb counter is the
// process's peak); the inverted arcs are also drawn into a thumbnail's port.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QGuiApplication>
#include <functional>
#include <vector>

#include "LGWorld.h"
#include "PictBytes.h"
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

// A version 2 picture whose only drawing is the opcodes given, word by word:
// shapes the recording calls cannot make.
std::vector<UInt8> PictureOf(const Rect& frame, const std::vector<UInt16>& words) {
    PictWriter pict;
    pict.Put16(0);
    pict.PutRect(frame);
    pict.Put16(0x0011);
    pict.Put16(0x02FF);
    pict.Put16(0x0C00);
    pict.Put16(0xFFFE);
    pict.Put16(0);
    pict.Put32(0x00480000);
    pict.Put32(0x00480000);
    pict.PutRect(frame);
    pict.Put32(0);
    for (UInt16 word : words) pict.Put16(word);
    pict.Put16(0x00FF);
    pict.Patch16(0, UInt16(pict.Size()));
    return pict.Bytes();
}

// Draws the picture into a port of the size the benchmark's arguments give,
// framed so that the picture's origin is the port's bottom left corner: the
// quarter from twelve to three o'clock of a shape around it fills the port.
void DrawBytes(benchmark::State& state, const std::vector<UInt16>& words) {
    NeedFonts();
    const SInt16 width = SInt16(state.range(0));
    const SInt16 height = SInt16(state.range(1));
    const Rect port{0, 0, height, width};
    const std::vector<UInt8> pict = PictureOf(Rect{SInt16(-height), 0, 0, width}, words);
    LGWorld world(port);
    StGrafPortSaver saver(world.GetMacGWorld());
    for (auto _ : state) PictCodec::Draw(pict.data(), pict.size(), port);
    state.counters["picture_bytes"] = double(pict.size());
    state.counters["peak_rss_mb"] = PeakRssMegabytes();
}

constexpr UInt16 kFar = UInt16(-30000);
constexpr UInt16 kNear = 30000;

void BM_InvertedArc(benchmark::State& state) { DrawBytes(state, {0x0063, kFar, kFar, kNear, kNear, 0, 90}); }

// The same arc, its rectangle given by the framed arc before it (whose outline lies far outside).
void BM_InvertedSameArc(benchmark::State& state) {
    DrawBytes(state, {0x0060, kFar, kFar, kNear, kNear, 0, 90, 0x006B, 0, 90});
}

// An inverted region of 64 KB: a row of thousands of points across the plane,
// then a new row every pixel that moves one of them, so that each row holds
// thousands of rectangles, nearly all far outside the screen.
void BM_InvertedDenseRegion(benchmark::State& state) {
    std::vector<UInt16> region = {0, UInt16(-32000), UInt16(-32000), 32000, 32000, UInt16(-32000)};
    constexpr int kPoints = 8000;
    for (int i = 0; i < kPoints; ++i) region.push_back(UInt16(-30000 + 4 * i));
    region.push_back(0x7FFF);
    for (int row = 1; region.size() + 4 < 0x7FFF; ++row) {
        region.push_back(UInt16(-32000 + row));
        region.push_back(UInt16(-30000 + 4 * (row % kPoints)));
        region.push_back(0x7FFF);
    }
    region.push_back(0x7FFF);
    region[0] = UInt16(2 * region.size());
    std::vector<UInt16> words = {0x0083};
    words.insert(words.end(), region.begin(), region.end());
    DrawBytes(state, words);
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
BENCHMARK(BM_InvertedArc)->Args({1920, 1080})->Args({48, 40})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InvertedSameArc)->Args({1920, 1080})->Args({48, 40})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InvertedDenseRegion)->Args({1920, 1080})->Unit(benchmark::kMillisecond);
