// One board sample mapped to the screen by each mapper, as the board input
// thread does for every pen sample in projector mode.
#include <benchmark/benchmark.h>

#include <cmath>

#include "CPolynomialMapper.h"
#include "CProjectorMapperLinear.h"
#include "CQuadraticMapper.h"

namespace {

// Entry k here belongs with entry k of kScreenCorners, so both lists must keep the same order. The
// four points form no parallelogram, so the fit has real perspective to solve.
const SPoint32 kBoardCorners[4] = {{2100, 1800}, {1500, 27400}, {29100, 2600}, {30800, 28100}};
const SPoint32 kScreenCorners[4] = {{0, 0}, {0, 1080}, {1920, 0}, {1920, 1080}};

// Clearing mFinalized marks any earlier fit as stale, so the caller has to run FinalizeMapping
// before MapSamples accepts the mapper.
void LoadCorners(CProjectorMapperBase& mapper) {
    for (int k = 0; k < 4; ++k) {
        mapper.mBoardPoints[k] = kBoardCorners[k];
        mapper.mScreenPoints[k] = kScreenCorners[k];
    }
    mapper.mNumPoints = 4;
    mapper.mValid = true;
    mapper.mFinalized = false;
}

// The board point whose projective image is near the given screen position.
SPoint32 BoardNear(const CProjectorMapperLinear& linear, double x, double y) {
    // The reversed mapper takes a screen position and overwrites x and y with board coordinates.
    // The shift of 40 and -30 then keeps the point off the exact projective image.
    const auto reverse = linear.Reverse();
    reverse->ConvertToScreenCoords(x, y);
    return {SInt32(std::lround(x)) + 40, SInt32(std::lround(y)) - 30};
}

CQuadraticMapper SixteenPointQuadratic() {
    CQuadraticMapper mapper;
    LoadCorners(mapper);
    // BoardNear reverses this four-corner fit, so it must exist before the loop below runs.
    mapper.FinalizeMapping();
    const int nodes[12][2] = {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {0, 1}, {0, 2},
                              {1, 0}, {1, 3}, {2, 0}, {2, 3}, {3, 1}, {3, 2}};
    for (int i = 0; i < 12; ++i) {
        // Nodes are {row, column} on a 4 by 4 grid without its corners: {1, 2} stands for screen x
        // 1280, y 360.
        mapper.mBoardPoints[4 + i] = BoardNear(mapper, nodes[i][1] * 1920.0 / 3, nodes[i][0] * 1080.0 / 3);
    }
    mapper.mNumPoints = 16;
    mapper.mFinalized = false;
    mapper.FinalizeMapping();
    return mapper;
}

CPolynomialMapper TwentyTwoPointPolynomial() {
    CPolynomialMapper mapper;
    for (int i = 0; i < 22; ++i) {
        // Five columns per row, slightly jittered: i = 7 gives h 15259, v 7071, which becomes
        // screen point 908, 317.
        const double h = 2000 + (i % 5) * 6500 + (i * 37) % 400, v = 2000 + (i / 5) * 5000 + (i * 53) % 300;
        const double x = (h - 16000) * 0.001, y = (v - 12000) * 0.001;
        mapper.mBoardPoints[i] = {SInt32(h), SInt32(v)};
        mapper.mScreenPoints[i] = {SInt32(960 + 70 * x + 0.4 * x * x), SInt32(540 + 45 * y - 0.3 * x * y)};
    }
    mapper.mNumPoints = 22;
    mapper.FinalizeMapping();
    return mapper;
}

void MapSamples(benchmark::State& state, const CProjectorMapperBase& mapper) {
    if (!mapper.mFinalized) {
        state.SkipWithError("the calibration did not finalize");
        return;
    }
    SInt32 h = 3000, v = 4000;
    for (auto _ : state) {
        SPoint32 p{h, v};
        mapper.ConvertToScreenCoords(p);
        benchmark::DoNotOptimize(p);
        // The remainder keeps h below 30000 (29950 would go on to 47), while the input still
        // changes with each iteration.
        h = (h + 97) % 30000;
        v = (v + 61) % 28000;
    }
}

void BM_ProjectiveMapper(benchmark::State& state) {
    CProjectorMapperLinear mapper;
    LoadCorners(mapper);
    mapper.FinalizeMapping();
    MapSamples(state, mapper);
}

// The mapper is fitted before MapSamples starts its loop, so the fit is not timed.
void BM_QuadraticMapper16(benchmark::State& state) { MapSamples(state, SixteenPointQuadratic()); }

void BM_PolynomialMapper22(benchmark::State& state) { MapSamples(state, TwentyTwoPointPolynomial()); }

}  // namespace

BENCHMARK(BM_ProjectiveMapper);
BENCHMARK(BM_QuadraticMapper16);
BENCHMARK(BM_PolynomialMapper22);
