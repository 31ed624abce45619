// The thumbnail strip of a 1,000-page document in a real window, drawn into
// its backing image: showing the strip (every thumbnail built and the frame
// drawn) takes at most 16 ms; scrolling by a screenful at most 8 ms and by an
// eighth of a screen at most 3 ms, each counted to the end of the update that
// draws what the scroll revealed. The goals hold for a lesson's heavy pages
// (150 strokes of 60 samples) in the document window's strip, 1008 x 518, about
// 50 thumbnails; light pages in a narrow strip run beside them. kept_KiB is the
// memory the thumbnails near the shown rows hold in kept pixels and drawn titles.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <string>

#include "CBoardImage.h"
#include "CSnapListView.h"
#include "LApplication.h"
#include "LPeriodical.h"
#include "LWindow.h"
#include "PageImages.h"
#include "PageTestSupport.h"
#include "QDGuards.h"
#include "ServingRoot.h"
#include "SnapTestSupport.h"

namespace {

constexpr int kPages = 1000;

// What a strip shows: its size and what its pages hold.
struct Scene {
    SInt16 width;
    SInt16 height;
    bool heavy;
};
// Two columns of eight rows: a strip beside a board on a 1080-line screen.
constexpr Scene kLight{230, 816, false};
// The document window's strip: nine columns of five rows.
constexpr Scene kHeavy{1008, 518, true};

void NeedApplication() {
    if (QCoreApplication::instance() != nullptr) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "snap_strip_bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// A few wavy strokes, different on every page, and a title of its own.
void FillLightPage(CPenList& page, int index) {
    CPenList::PenVector pens;
    for (int s = 0; s < 5; ++s) {
        for (int i = 0; i < 30; ++i) {
            const SInt32 y = 40 + s * 50 + SInt32(20.0 * std::sin(i * 0.4 + index + s));
            pens.push_back(PageTest::Sample(20 + i * 12, y, i < 29));
        }
    }
    page.SetPens(pens);
}

// A lesson's page: 150 wavy strokes of 60 samples in the four pen colours over the whole board.
void FillHeavyPage(CPenList& page, int index) {
    page.SetMetrics(CBoardMetrics(8000, 4500, 50.0, 28.125, 0.16, false));
    CPenList::PenVector pens;
    pens.reserve(150 * 60);
    for (int s = 0; s < 150; ++s) {
        for (int i = 0; i < 60; ++i) {
            const SInt32 x = 200 + (s * 37 + i * 11 + index) % 7600;
            const SInt32 y = 2250 + SInt32(2000 * std::sin(0.05 * i + s + index));
            pens.push_back(PageTest::Sample(x, y, i < 59, msg_BluePen + s % 4, UInt32(s * 60 + i)));
        }
    }
    page.SetPens(pens);
}

void FillPage(CPenList& page, int index, bool heavy) {
    if (heavy)
        FillHeavyPage(page, index);
    else
        FillLightPage(page, index);
    const std::string title = "Lesson page " + std::to_string(index + 1);
    page.SetTitle(CString(title.c_str()));
}

const unsigned char kWindowTitle[] = "\005Strip";

// The strip alone in a shown window, its pages built but no thumbnail yet.
struct Strip {
    explicit Strip(const Scene& inScene) : scene(inScene) {
        NeedApplication();
        for (int i = 0; i < kPages; ++i) FillPage(*doc.Append(), i, scene.heavy);
        services.HandTo(host.services);
        window = new LWindow(&host, Rect{40, 40, SInt16(40 + scene.height), SInt16(40 + scene.width)}, kWindowTitle);
        window->Show();
        list = new CSnapListView(PaneAt(window, FourCC("ThmL"), 0, 0, scene.width, scene.height), ImageOf(0, 0));
        list->FinishCreate();
        window->UpdatePort();
    }
    ~Strip() { delete window; }
    Strip(const Strip&) = delete;
    Strip& operator=(const Strip&) = delete;

    // Scrolls by inStep down to the end, then back up, drawing what each scroll revealed.
    void ScrollAndUpdate(SInt32 inStep) {
        SPoint32 position;
        list->GetScrollPosition(position);
        SDimension32 image;
        list->GetImageSize(image);
        const SInt32 last = image.height - scene.height;
        SInt32 next = position.v + mDirection * inStep;
        if (next < 0 || next > last) {
            mDirection = -mDirection;
            next = position.v + mDirection * inStep;
        }
        list->ScrollImageTo(0, next, true);
        window->UpdatePort();
    }

    // The idle time a scroll leaves before the next: the idlers run until none is left, at most
    // as long as a few frames would give.
    static void GiveIdleTime() {
        const EventRecord idle{};
        for (int pass = 0; pass < 40 && LPeriodical::CountIdlers() > 0; ++pass) LPeriodical::DevoteTimeToIdlers(idle);
    }

    Scene scene;
    FakeSnapDoc doc;
    SnapFakes services{&doc};
    LApplication app;
    ServicesCommander host{&app};
    LWindow* window;
    CSnapListView* list;
    SInt32 mDirection = 1;
};

const Scene& SceneOf(const benchmark::State& state) { return state.range(0) != 0 ? kHeavy : kLight; }

std::string LabelOf(const Scene& scene) {
    return std::string(scene.heavy ? "heavy" : "light") + " pages, " + std::to_string(scene.width) + " x " +
           std::to_string(scene.height);
}

// The argument picks the scene: 0 light pages in the narrow strip, 1 heavy pages in the window's strip.
void BM_ShowTheStrip(benchmark::State& state) {
    Strip strip(SceneOf(state));
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kPages; ++i) strip.doc.At(size_t(i))->DumpThumbImage();
        state.ResumeTiming();
        strip.list->AdjustThumbs(true);
        strip.window->UpdatePort();
    }
    state.counters["kept_KiB"] = double(strip.list->KeptImageBytes()) / 1024.0;
    state.SetLabel(LabelOf(strip.scene));
}
BENCHMARK(BM_ShowTheStrip)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Scrolls by a part of the strip's height; the second argument gives the idle time of a few frames
// between the scrolls, untimed.
void RunScroll(benchmark::State& state, SInt16 inParts, const char* inWhat) {
    Strip strip(SceneOf(state));
    const bool idleBetween = state.range(1) != 0;
    for (auto _ : state) {
        if (idleBetween) {
            state.PauseTiming();
            Strip::GiveIdleTime();
            state.ResumeTiming();
        }
        strip.ScrollAndUpdate(strip.scene.height / inParts);
    }
    state.counters["kept_KiB"] = double(strip.list->KeptImageBytes()) / 1024.0;
    state.SetLabel(LabelOf(strip.scene) + ", " + inWhat + (idleBetween ? ", idle time between" : ""));
}

void BM_ScrollAScreenful(benchmark::State& state) { RunScroll(state, 1, "scroll a screen and update"); }
BENCHMARK(BM_ScrollAScreenful)->Args({0, 0})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);

void BM_ScrollAnEighth(benchmark::State& state) { RunScroll(state, 8, "scroll an eighth and update"); }
BENCHMARK(BM_ScrollAnEighth)->Args({0, 0})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);

// One heavy page drawn at thumbnail size, its samples placed on the pixels by a
// division each (0) or on the thumbnail's pixel grid (1), as thumbnails are made.
void BM_ThumbnailOfAHeavyPage(benchmark::State& state) {
    CPenList page(0, 0);
    FillHeavyPage(page, 3);
    const Rect r = PageImages::GetThumbRect(page);
    LGWorld world(r, 32);
    StGrafPortSaver saver(world.GetMacGWorld());
    CBoardImage image(&page);
    image.mThinPens = true;
    image.mReduceToPixels = state.range(0) != 0;
    for (auto _ : state) image.DrawBoard(r.left, r.top, r.right, r.bottom, nullptr, false);
    state.SetLabel(image.mReduceToPixels ? "on the pixel grid" : "a division a sample");
}
BENCHMARK(BM_ThumbnailOfAHeavyPage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
