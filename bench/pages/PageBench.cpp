// Live ink and big documents: appending samples to a page, and streaming a
// page of a million samples out and back in, with the memory that takes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <string>

#include "BenchMemory.h"
#include "CPenList.h"
#include "LHandleStream.h"

namespace {

constexpr size_t kBigPage = 1'000'000;

// Strokes as a board sends them: slow straight runs that merge, and circles that do not.
std::vector<CPenPosition> LiveSamples(size_t count) {
    std::vector<CPenPosition> samples(count);
    for (size_t i = 0; i < count; ++i) {
        CPenPosition& p = samples[i];
        // Strokes are 200 samples long and alternate between straight and circular. Sample 405 is
        // number 5 of stroke 2, a straight one, and lands at x 115, y 140.
        const size_t inStroke = i % 200;
        const bool straight = (i / 200) % 2 == 0;
        if (straight) {
            p.mX = SInt32(100 + inStroke * 3);
            p.mY = SInt32(100 + (i / 200) % 50 * 20);
        } else {
            // The angle reaches 9.95 radians by the last sample, so the pen goes round more than
            // one and a half times.
            const double a = inStroke * 0.05;
            p.mX = SInt32(4000 + 1500 * std::cos(a));
            p.mY = SInt32(4000 + 1500 * std::sin(a));
        }
        p.mTicks = UInt32(i);
        // The last sample of a stroke lifts the pen, which keeps one stroke from running into the
        // next.
        p.mPenDown = inStroke != 199;
        p.mPenKind = msg_BlackPen;
    }
    return samples;
}

// A page whose every sample differs from its neighbours, so no merge shortens it.
void FillBigPage(CPenList& page) {
    std::vector<CPenPosition> pens(kBigPage);
    for (size_t i = 0; i < kBigPage; ++i) {
        // Adjacent samples are 7 apart in x and 13 in y, until the remainder wraps them: sample
        // 1000 sits at 7000, 5000.
        pens[i].mX = SInt32(i * 7 % 8000);
        pens[i].mY = SInt32(i * 13 % 8000);
        pens[i].mTicks = UInt32(i);
        pens[i].mPenDown = i % 100 != 99;
        pens[i].mPenKind = msg_BluePen + SInt32(i % 4);
        pens[i].mPenWidth = 0.16f;
        pens[i].mColor = {UInt16(i), UInt16(i >> 3), 0};
    }
    page.SetMetrics(CBoardMetrics());
    page.SetPens(pens);
}

using BenchMemory::ReadStatusKb;
using BenchMemory::ResetPeak;

void BM_AddPenPosition(benchmark::State& state) {
    const std::vector<CPenPosition> samples = LiveSamples(1 << 20);
    for (auto _ : state) {
        state.PauseTiming();
        // A new page per iteration makes the run include growth from empty. Building and
        // destroying it happen while the clock is paused.
        auto page = std::make_unique<CPenList>(0, 0);
        page->SetMetrics(CBoardMetrics());
        state.ResumeTiming();
        for (const CPenPosition& p : samples) page->AddPenPosition(p);
        benchmark::DoNotOptimize(page->GetPens().data());
        state.PauseTiming();
        // A value of 1 would mean that the page holds one entry per sample added; merging brings
        // it below 1.
        state.counters["display_per_sample"] = double(page->GetPens().size()) / double(samples.size());
        page.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * SInt64(samples.size()));
}
BENCHMARK(BM_AddPenPosition)->Unit(benchmark::kMillisecond);

void BM_StreamOutBigPage(benchmark::State& state) {
    CPenList page(0, 0);
    FillBigPage(page);
    SInt32 size = 0;
    double peakRatio = 0;
    for (auto _ : state) {
        // The peak is reset first, so that VmHWM below cannot report a higher mark left by filling
        // the page or by an earlier iteration.
        ResetPeak();
        const long before = ReadStatusKb("VmRSS:");
        // Created after the first memory reading, so the stream's own buffer counts towards the
        // peak. The page is already in that reading and drops out.
        LHandleStream stream;
        page.StreamOut(stream, false);
        size = stream.GetLength();
        const long peak = ReadStatusKb("VmHWM:");
        // The status values are in units of 1024 bytes: a rise of 150000 over a stream of
        // 76,800,000 bytes gives 2.0. The counter keeps the last iteration's ratio.
        peakRatio = double(peak - before) * 1024.0 / size;
        benchmark::DoNotOptimize(size);
    }
    state.counters["stream_MB"] = size / 1e6;
    state.counters["peak_over_stream"] = peakRatio;
    state.SetItemsProcessed(state.iterations() * SInt64(kBigPage));
}
BENCHMARK(BM_StreamOutBigPage)->Unit(benchmark::kMillisecond);

void BM_StreamInBigPage(benchmark::State& state) {
    CPenList source(0, 0);
    FillBigPage(source);
    LHandleStream stream;
    source.StreamOut(stream, false);
    const SInt32 size = stream.GetLength();
    double peakRatio = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The previous iteration left the marker behind the data it read, so the stream has to be
        // rewound before it can be read again.
        stream.SetMarker(0, streamFrom_Start);
        auto page = std::make_unique<CPenList>(0, 0);
        ResetPeak();
        const long before = ReadStatusKb("VmRSS:");
        state.ResumeTiming();
        page->StreamIn(stream, false);
        state.PauseTiming();
        peakRatio = double(ReadStatusKb("VmHWM:") - before) * 1024.0 / size;
        benchmark::DoNotOptimize(page->GetPens().data());
        // Freed while the clock is paused, and before the next iteration takes its starting memory
        // reading.
        page.reset();
        state.ResumeTiming();
    }
    state.counters["peak_over_stream"] = peakRatio;
    state.SetItemsProcessed(state.iterations() * SInt64(kBigPage));
}
BENCHMARK(BM_StreamInBigPage)->Unit(benchmark::kMillisecond);

}  // namespace
