// The geometry of calibration by crossed strokes: lines, distances, the
// crossing of two sampled strokes, and which crossing is which corner.
#include <gtest/gtest.h>

#include <vector>

#include "StrokeCrossing.h"

namespace {

// The pen is down unless the caller says otherwise; a stroke's closing sample passes false.
CPenPosition At(SInt32 x, SInt32 y, bool down = true) {
    CPenPosition p;
    p.mX = x;
    p.mY = y;
    p.mPenDown = down;
    return p;
}

// Samples along a line through the centre, a step apart, from centre - 2.5 steps to centre + 2.5.
std::vector<CPenPosition> StrokeThrough(SPoint32 centre, SInt32 dx, SInt32 dy) {
    std::vector<CPenPosition> stroke;
    // Stepping k by 2 over odd values gives six samples at odd half steps, so the centre itself is
    // never one of them. With dx 600 they stand 1500, 900 and 300 to either side. The division is
    // exact for even dx and dy, which all callers pass; odd ones would be truncated and bend the
    // line.
    for (int k = -5; k <= 5; k += 2) stroke.push_back(At(centre.h + k * dx / 2, centre.v + k * dy / 2));
    // The stroke ends as the pen lifts: the last place again, with the pen up.
    stroke.push_back(At(stroke.back().mX, stroke.back().mY, false));
    return stroke;
}

}  // namespace

TEST(StrokeCrossing, SlopeAndInterceptGiveAVerticalLineAHugeSlope) {
    struct Case {
        int x1, y1, x2, y2;
        double slope, intercept;
    };
    // The second case falls 4 over 2, slope -2, and meets the axis at 7 + 2 * 2 = 11. The vertical
    // one gets 1e10 in place of a division by zero, and its intercept still follows from the first
    // point: 1 - 3 * 1e10.
    for (const Case c : {Case{0, 0, 10, 5, 0.5, 0.0}, Case{2, 7, 4, 3, -2.0, 11.0}, Case{3, 1, 3, 9, 1e10, 1 - 3e10}}) {
        double slope = 0, intercept = 0;
        SlopeAndIntercept(c.x1, c.y1, c.x2, c.y2, slope, intercept);
        EXPECT_DOUBLE_EQ(slope, c.slope) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        EXPECT_DOUBLE_EQ(intercept, c.intercept) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

TEST(StrokeCrossing, DistanceIsInBoardUnitsWithoutMetricsAndInInchesWithThem) {
    const CBoardMetrics metrics(8000, 6000, 80.0, 30.0, 0.16, false);  // 100 units an inch across, 200 down
    EXPECT_DOUBLE_EQ(CalcDistance(At(100, 200), At(400, 600), nullptr), 500.0);
    // 300 units across are 3 inches and 800 down are 4, which makes 5. Plain board units would
    // give about 854, so this fails if the two scales are ignored or swapped.
    EXPECT_NEAR(CalcDistance(At(100, 200), At(400, 1000), &metrics), 5.0, 1e-6);
}

TEST(StrokeCrossing, TwoStrokesCrossWhereTheirLinesMeetNotAtASample) {
    struct Case {
        const char* what;
        SPoint32 centre;
        SInt32 dx1, dy1, dx2, dy2;
    };
    // The upright strokes have dx 0, so the huge slope of a vertical line goes through the
    // crossing as well, there against a line that leans by just 12 in 600.
    const Case cases[] = {
        {"tilted across", {5003, 4001}, 600, 60, 40, 600},
        {"diagonals", {1200, 900}, 600, 600, 600, -600},
        {"upright and nearly upright", {7000, 3000}, 0, 600, 12, 600},
    };
    for (const Case& c : cases) {
        const SPoint32 at =
            StrokeCrossing::Crossing(StrokeThrough(c.centre, c.dx1, c.dy1), StrokeThrough(c.centre, c.dx2, c.dy2));
        // One unit of slack leaves room for rounding to whole board units.
        EXPECT_NEAR(at.h, c.centre.h, 1) << c.what;
        EXPECT_NEAR(at.v, c.centre.v, 1) << c.what;
    }
    // Parallel strokes meet nowhere: midway between their nearest samples, the first such pair.
    const SPoint32 parallel =
        StrokeCrossing::Crossing(StrokeThrough({2000, 1000}, 600, 0), StrokeThrough({2000, 1100}, 600, 0));
    // Every sample has a partner exactly 100 below it, so all pairs tie and the first wins: (500,
    // 1000) and (500, 1100), with the middle at (500, 1050).
    EXPECT_EQ(parallel, (SPoint32{500, 1050}));
}

TEST(StrokeCrossing, TheOrderDecidesOnTheAxisOfTheLargerDifference) {
    struct Case {
        SPoint32 a, b;
        bool before;
    };
    // From (5, 0) to (0, 10) the vertical difference is larger and decides, although the
    // horizontal one points the other way. When both are 5 the horizontal one decides. Equal
    // points are not before each other in either direction, as a sort needs of its comparison.
    for (const Case c : {Case{{0, 0}, {10, 1}, true}, Case{{10, 1}, {0, 0}, false}, Case{{5, 0}, {0, 10}, true},
                         Case{{0, 10}, {5, 0}, false}, Case{{0, 5}, {5, 0}, true}, Case{{3, 3}, {3, 3}, false}}) {
        EXPECT_EQ(Compare_Points_LexOrder(c.a, c.b), c.before)
            << c.a.h << "," << c.a.v << " before " << c.b.h << "," << c.b.v;
    }
}

TEST(StrokeCrossing, TheCrossingsBecomeTheCornersInTheMappersOrderWhateverThePictureShape) {
    // Left-top, left-bottom, right-top, right-bottom, slightly skewed as a projection is.
    const std::array<SPoint32, 4> wide = {SPoint32{1000, 1020}, {980, 11000}, {15000, 990}, {15030, 11010}};
    const std::array<SPoint32, 4> tall = {SPoint32{1000, 1020}, {980, 15000}, {9000, 990}, {9030, 15010}};
    // The order of two points depends on the larger difference, so a wide and a tall picture sort
    // differently: neighbours along the long side are told apart by another axis. The corners must
    // come out the same for both shapes and for either order of finding them.
    for (const auto& corners : {wide, tall}) {
        for (const auto& found : {std::array<SPoint32, 4>{corners[3], corners[0], corners[2], corners[1]},
                                  std::array<SPoint32, 4>{corners[1], corners[2], corners[3], corners[0]}}) {
            EXPECT_EQ(StrokeCrossing::CornersOf(found), corners) << "right-bottom at " << corners[3].h;
        }
    }
}
