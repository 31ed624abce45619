// The two drawing goals of the board view: live ink costs at most 5 us of
// drawing per new sample (only the new segment drawn, only its rectangle
// shown), and a full redraw of a 1920 x 1080 board view holding 150 strokes
// of 60 samples takes at most 16 ms; its redraw after the redo of a 3,000-sample
// eraser sweep takes at most 8 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "CBoardView.h"
#include "CPenList.h"
#include "LGWorld.h"
#include "PageMessages.h"
#include "QDGuards.h"
#include "ServingRoot.h"
#include "ViewServices.h"

namespace {

constexpr SInt16 kWidth = 1920;
constexpr SInt16 kHeight = 1080;

// The board manager of a 16:9 board of the default scale with the default pen.
struct LiveBoard : ABoardManager {
    CPenList page{0, 0};
    LBroadcaster broadcaster;
    LiveBoard() { page.SetMetrics(CBoardMetrics(8000, 4500, 50.0, 28.125, 0.16, false)); }
    CPenList* GetLivePage() override { return &page; }
    SButtonStrip GetButtonStrip() const override { return {}; }
    LBroadcaster* GetBroadcaster() override { return &broadcaster; }
};

// A full-window board view on a 1920 x 1080 backing image, showing the live page.
struct Screen {
    LiveBoard board;
    ServingTestRootView root{kWidth, kHeight};
    CBoardView* view;
    Screen() {
        root.GiveImage();
        root.services.mBoardManager = &board;
        view = new CBoardView(PaneAt(&root, FourCC("BrdV"), 0, 0, kWidth, kHeight), ImageOf(kWidth, kHeight));
        view->FinishCreate();
        view->SetLiveBoard(true);
        view->FitToWindow();
    }
    ~Screen() { root.DeleteAllSubPanes(); }
};

CPenPosition Sample(SInt32 x, SInt32 y, bool down, SInt32 kind) {
    CPenPosition p;
    p.mX = x;
    p.mY = y;
    p.mPenDown = down;
    p.mPenKind = kind;
    p.mColor = RGBColor{0xFFFF, 0xFFFF, 0x4040};
    return p;
}

// 150 strokes of 60 samples: wavy lines in every pen colour, highlighter too.
CPenList::PenVector Strokes() {
    const SInt32 kinds[] = {msg_BlackPen, msg_BluePen,        msg_RedPen,
                            msg_GreenPen, msg_CustomColorPen, msg_HighlighterPen};
    CPenList::PenVector pens;
    for (int s = 0; s < 150; ++s) {
        const SInt32 kind = kinds[s % 6];
        const int y0 = 100 + (s % 30) * 140;
        const int x0 = 200 + (s / 30) * 1500;
        for (int i = 0; i < 60; ++i) {
            const SInt32 x = x0 + i * 22;
            const SInt32 y = y0 + SInt32(60.0 * std::sin(i * 0.35 + s));
            pens.push_back(Sample(x, y, i < 59, kind));
        }
    }
    return pens;
}

// Drawing of one new sample as the view does it when the page took one:
// the last segment (about 4 pixels of a 6-pixel pen) drawn and its rectangle noted.
void BM_LiveInkSegmentDrawing(benchmark::State& state) {
    Screen screen;
    CPenList& page = screen.board.page;
    page.SetPens({Sample(4000, 2000, true, msg_BlackPen), Sample(4016, 2012, true, msg_BlackPen)});
    for (auto _ : state) screen.view->PenPositionAdded(page);
    state.SetLabel("per sample, drawing only");
}
BENCHMARK(BM_LiveInkSegmentDrawing)->Unit(benchmark::kMicrosecond);

// The whole road of one live sample: the page takes it (merging, replay list,
// its listeners) and the view draws its segment.
void BM_LiveInkSampleThroughThePage(benchmark::State& state) {
    Screen screen;
    CPenList& page = screen.board.page;
    SInt32 i = 0;
    for (auto _ : state) {
        // A zig-zag, so that samples are not merged into one line.
        const SInt32 x = 500 + (i % 7000);
        const SInt32 y = 2000 + ((i & 1) ? 14 : 0);
        page.AddPenPosition(Sample(x, y, true, msg_BlackPen));
        if (++i % 5000 == 0) {
            state.PauseTiming();
            page.Erase(true);
            state.ResumeTiming();
        }
    }
    state.SetLabel("per sample, page and drawing");
}
BENCHMARK(BM_LiveInkSampleThroughThePage)->Unit(benchmark::kMicrosecond);

void BM_FullRedraw1920x1080(benchmark::State& state) {
    Screen screen;
    screen.board.page.SetPens(Strokes());
    for (auto _ : state) screen.view->Draw(nullptr);
    state.SetLabel("150 strokes x 60 samples");
}
BENCHMARK(BM_FullRedraw1920x1080)->Unit(benchmark::kMillisecond);

// A backdrop picture of 1024 x 576, one colour.
CPicRef SkyBackdrop() {
    const Rect frame{0, 0, 576, 1024};
    PicHandle picture = nullptr;
    LGWorld source(frame);
    {
        StGrafPortSaver saver(source.GetMacGWorld());
        const RGBColor sky{0xB0B0, 0xD8D8, 0xFFFF};
        RGBForeColor(&sky);
        PaintRect(&frame);
    }
    LGWorld host(frame);
    StGrafPortSaver saver(host.GetMacGWorld());
    picture = OpenPicture(&frame);
    CopyBits(GetPortBitMapForCopyBits(source.GetMacGWorld()), GetPortBitMapForCopyBits(host.GetMacGWorld()), &frame,
             &frame, srcCopy, nullptr);
    ClosePicture();
    return CPicRef(new CPicHandle(picture, false, false, false));
}

// The same page over a backdrop picture of 1024 x 576: the backdrop is drawn
// scaled, and the erasers' copy of it, made by the first redraw, is kept while
// neither the backdrop nor the view's size changes (goal: at most 8 ms).
void BM_FullRedrawOverABackdrop(benchmark::State& state) {
    Screen screen;
    screen.board.page.SetBackdrop(SkyBackdrop());
    CPenList::PenVector pens = Strokes();
    for (size_t i = 0; i < 60; ++i) pens[i].mPenKind = msg_SmallEraser;  // the first stroke erases
    screen.board.page.SetPens(pens);
    for (auto _ : state) screen.view->Draw(nullptr);
    state.SetLabel("150 strokes x 60 samples, backdrop and an eraser stroke");
}
BENCHMARK(BM_FullRedrawOverABackdrop)->Unit(benchmark::kMillisecond);

// A large eraser (about 115 pixels across) scrubbing the board in 3,000 samples,
// to and fro along rows that overlap: steps of the first argument in board units
// (35 are 8 pixels, as a hand moves between samples; 420 are 100 pixels).
CPenList::PenVector EraserSweep(SInt32 step) {
    CPenList::PenVector pens;
    SInt32 x = 600;
    SInt32 y = 400;
    SInt32 direction = 1;
    for (int i = 0; i < 3000; ++i) {
        pens.push_back(Sample(x, y, i < 2999, msg_LargeEraser));
        x += direction * step;
        if (x < 600 || x > 7400) {
            direction = -direction;
            x += 2 * direction * step;
            y = 400 + (y + 150) % 3700;
        }
    }
    return pens;
}

// Redo of an erase redraws the page with the sweep on it (goal: at most 8 ms,
// whatever the steps). The second argument puts a backdrop under the page, which
// the eraser copies back instead of painting white.
void BM_RedoOfAnEraserSweep(benchmark::State& state) {
    Screen screen;
    if (state.range(1) != 0) screen.board.page.SetBackdrop(SkyBackdrop());
    CPenList::PenVector pens = Strokes();
    const CPenList::PenVector sweep = EraserSweep(SInt32(state.range(0)));
    pens.insert(pens.end(), sweep.begin(), sweep.end());
    screen.board.page.SetPens(pens);
    for (auto _ : state) screen.view->Draw(nullptr);
    state.SetLabel("150 strokes x 60 samples, then 3,000 eraser samples");
}
BENCHMARK(BM_RedoOfAnEraserSweep)
    ->ArgNames({"step", "backdrop"})
    ->ArgsProduct({{35, 420}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
