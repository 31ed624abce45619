// Drawing costs behind live ink: one short pen segment into a board-sized
// offscreen image, for the pen sizes and modes the renderer uses, plus the
// round nib and a full-frame copy.
#include <benchmark/benchmark.h>

#include "LGWorld.h"
#include "QDGuards.h"
#include "QuickDraw.h"

namespace {

constexpr Rect kBoard{0, 0, 1080, 1920};

// Segments of about 8 pixels wandering across the board, as ink samples do.
void SegmentLoop(benchmark::State& state, SInt16 mode) {
    LGWorld world(kBoard);
    StGrafPortSaver saver(world.GetMacGWorld());
    const auto pen = SInt16(state.range(0));
    PenSize(pen, pen);
    PenMode(mode);
    const RGBColor yellow{0xFFFF, 0xFFFF, 0};
    if (mode == adMin) RGBForeColor(&yellow);
    SInt16 h = 100;
    SInt16 v = 100;
    MoveTo(h, v);
    for (auto _ : state) {
        h = SInt16(h + 6);
        v = SInt16(v + 5);
        if (h > 1800 || v > 1000) {
            h = 100;
            v = 100;
            MoveTo(h, v);
        }
        LineTo(h, v);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PenSegment(benchmark::State& state) { SegmentLoop(state, patCopy); }
void BM_HighlighterSegment(benchmark::State& state) { SegmentLoop(state, adMin); }

void BM_RoundNib(benchmark::State& state) {
    LGWorld world(kBoard);
    StGrafPortSaver saver(world.GetMacGWorld());
    const auto size = SInt16(state.range(0));
    SInt16 h = 0;
    for (auto _ : state) {
        h = SInt16((h + 3) % 1800);
        const Rect nib{500, h, SInt16(500 + size), SInt16(h + size)};
        PaintOval(&nib);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FullFrameCopy(benchmark::State& state) {
    LGWorld from(kBoard);
    LGWorld to(kBoard);
    for (auto _ : state) {
        CopyBits(GetPortBitMapForCopyBits(from.GetMacGWorld()), GetPortBitMapForCopyBits(to.GetMacGWorld()), &kBoard,
                 &kBoard, srcCopy, nullptr);
    }
}

// The calibration screens' wedges: a large arc.
void BM_LargeArc(benchmark::State& state) {
    LGWorld world(kBoard);
    StGrafPortSaver saver(world.GetMacGWorld());
    const Rect r{40, 400, 1040, 1400};
    for (auto _ : state) PaintArc(&r, 30, 120);
}

// Spotlight-sized frames and regions go through region arithmetic.
void BM_LargeFrameOval(benchmark::State& state) {
    LGWorld world(kBoard);
    StGrafPortSaver saver(world.GetMacGWorld());
    PenSize(3, 3);
    const Rect r{40, 400, 1040, 1400};
    for (auto _ : state) FrameOval(&r);
}

}  // namespace

BENCHMARK(BM_PenSegment)->Arg(1)->Arg(3)->Arg(9);
BENCHMARK(BM_HighlighterSegment)->Arg(9)->Arg(27);
BENCHMARK(BM_RoundNib)->Arg(3)->Arg(9);
BENCHMARK(BM_LargeArc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeFrameOval)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullFrameCopy)->Unit(benchmark::kMillisecond);
