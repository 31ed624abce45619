// The thumbnail strip of a 1,000-page document in a real window, drawn into
// its backing image: showing the strip (every thumbnail built and the frame
// drawn) takes at most 16 ms; scrolling by a screenful at most 8 ms and by an
// eighth of a screen at most 3 ms, each counted to the end of the update that
// draws what the scroll revealed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <string>

#include "CSnapListView.h"
#include "LApplication.h"
#include "LWindow.h"
#include "PageTestSupport.h"
#include "PaneTestSupport.h"
#include "SnapTestSupport.h"

namespace {

constexpr int kPages = 1000;
// Two columns of eight rows: a strip beside a board on a 1080-line screen.
constexpr SInt16 kStripWidth = 230;
constexpr SInt16 kStripHeight = 816;

void NeedApplication() {
    if (QCoreApplication::instance() != nullptr) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "snap_strip_bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// A few wavy strokes, different on every page, and a title of its own.
void FillPage(CPenList& page, int index) {
    CPenList::PenVector pens;
    for (int s = 0; s < 5; ++s) {
        for (int i = 0; i < 30; ++i) {
            const SInt32 y = 40 + s * 50 + SInt32(20.0 * std::sin(i * 0.4 + index + s));
            pens.push_back(PageTest::Sample(20 + i * 12, y, i < 29));
        }
    }
    page.SetPens(pens);
    const std::string title = "Lesson page " + std::to_string(index + 1);
    page.SetTitle(CString(title.c_str()));
}

const unsigned char kWindowTitle[] = "\005Strip";

// The strip alone in a shown window, its pages built but no thumbnail yet.
struct Strip {
    Strip() {
        NeedApplication();
        for (int i = 0; i < kPages; ++i) FillPage(*doc.Append(), i);
        window = new LWindow(&app, Rect{40, 40, SInt16(40 + kStripHeight), SInt16(40 + kStripWidth)}, kWindowTitle);
        window->Show();
        list = new CSnapListView(PaneAt(window, FourCC("ThmL"), 0, 0, kStripWidth, kStripHeight), ImageOf(0, 0));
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
        const SInt32 last = image.height - kStripHeight;
        SInt32 next = position.v + mDirection * inStep;
        if (next < 0 || next > last) {
            mDirection = -mDirection;
            next = position.v + mDirection * inStep;
        }
        list->ScrollImageTo(0, next, true);
        window->UpdatePort();
    }

    FakeSnapDoc doc;
    ScopedSnapServices services{&doc};
    LApplication app;
    LWindow* window;
    CSnapListView* list;
    SInt32 mDirection = 1;
};

void BM_ShowTheStrip(benchmark::State& state) {
    Strip strip;
    for (auto _ : state) {
        strip.list->AdjustThumbs(true);
        strip.window->UpdatePort();
    }
    state.SetLabel("1,000 pages, 230 x 816");
}
BENCHMARK(BM_ShowTheStrip)->Unit(benchmark::kMillisecond);

void BM_ScrollAScreenful(benchmark::State& state) {
    Strip strip;
    for (auto _ : state) strip.ScrollAndUpdate(kStripHeight);
    state.SetLabel("816 pixels, scroll and update");
}
BENCHMARK(BM_ScrollAScreenful)->Unit(benchmark::kMillisecond);

void BM_ScrollAnEighth(benchmark::State& state) {
    Strip strip;
    for (auto _ : state) strip.ScrollAndUpdate(kStripHeight / 8);
    state.SetLabel("102 pixels, scroll and update");
}
BENCHMARK(BM_ScrollAnEighth)->Unit(benchmark::kMillisecond);

}  // namespace
