/*
 * Pins down, with worked numbers, how a pen stroke is thinned: the straightness tests that decide
 * whether a middle point may go, the rounded square root, and the resampling that evens out a list
 * of points. The straightness tests take a tolerance and a length limit; the resampler takes a
 * minimum spacing ahead of the same two. Several cases sit exactly on a limit, so swapping a
 * strict comparison for an inclusive one fails here.
 */
#include <gtest/gtest.h>

#include "StrokeReduction.h"

namespace {

struct CollinearCase {
    CPoint a, b, c;
    bool expected;
    const char* why;
};

TEST(StrokeReduction, ThreePointTestDropsOnlyNearlyStraightShortMiddles) {
    const CollinearCase cases[] = {
        {{0, 0}, {10, 0}, {20, 0}, true, "straight"},
        {{0, 0}, {10, 0}, {20, 5}, false, "turns about 27 degrees"},
        {{0, 0}, {300, 1}, {600, 0}, false, "ends 600 apart"},
        {{0, 0}, {100, 1}, {200, 0}, false, "exactly one unit off the line"},
        {{0, 0}, {0, 0}, {9000, -3}, true, "b repeats a"},
        {{-9000, 7}, {5, 5}, {5, 5}, true, "b repeats c, a far away"},
        {{0, 0}, {10, 0}, {5, 0}, false, "turns back"},
        {{0, 0}, {40, 0}, {80, 1}, true, "slight slope"},
        {{0, 0}, {0, 10}, {10, 10}, false, "right angle"},
        {{0, 0}, {255, 0}, {511, 0}, true, "just under the length"},
        {{0, 0}, {256, 0}, {512, 0}, false, "at the length"},
        {{0, 0}, {1, 0}, {INT32_MAX, 0}, false, "huge span does not overflow"},
        {{INT32_MIN, 0}, {0, 0}, {INT32_MAX, 0}, false, "extreme coordinates"},
    };
    // Both limits are exclusive. A middle point one unit off the line stays, while (40,0) is only
    // half a unit off the line to (80,1) and goes; a span of 511 passes and 512 does not. A
    // repeated point passes even with the ends 9000 apart.
    for (const auto& c : cases) EXPECT_EQ(TestCollinear(c.a, c.b, c.c, 1, 512), c.expected) << c.why;
}

// The second argument is one past the last point and the third is the first point, so 5 and 1
// select points 1 to 4.
TEST(StrokeReduction, RangeTestChecksEveryInteriorPointOfTheRun) {
    const std::vector<CPoint> pts{{-50, 9}, {0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 7}};
    EXPECT_TRUE(TestCollinear(pts, 5, 1, 1, 512));   // (0,0) .. (30,0)
    // (30,0) lies about 5 units off the line from (0,0) to (40,7).
    EXPECT_FALSE(TestCollinear(pts, 6, 1, 1, 512));  // ends at (40,7): interiors stray
    EXPECT_TRUE(TestCollinear(pts, 3, 1, 1, 512));   // fewer than three points
    EXPECT_FALSE(TestCollinear(pts, 5, 0, 1, 512));  // starts at (-50,9)
    const std::vector<CPoint> repeat{{0, 0}, {0, 0}, {10, 0}};
    EXPECT_FALSE(TestCollinear(repeat, 3, 0, 1, 512)) << "an interior equal to the first point does not pass";
}

// The root of 110 is 10.49 and goes down to 10, that of 111 is 10.54 and goes up to 11.
TEST(StrokeReduction, LsqrtRoundsToNearest) {
    const std::pair<unsigned long, unsigned long> cases[] = {{0, 0},
                                                             {2, 1},
                                                             {3, 2},
                                                             {24, 5},
                                                             {25, 5},
                                                             {30, 5},
                                                             {110, 10},
                                                             {111, 11},
                                                             {4294967295UL, 65536},
                                                             {1UL << 62, 1UL << 31}};
    for (auto [x, r] : cases) EXPECT_EQ(lsqrt(x), r) << x;
    EXPECT_EQ(qsqrt(0), 0u);
    EXPECT_EQ(qsqrt(12345), 1u);
}

TEST(StrokeReduction, ResamplingSplitsLongSegmentsAndKeepsSpacedPoints) {
    std::vector<CPoint> out;
    // 1000 over a limit of 300 needs four pieces, and they are made equal at 250 instead of three
    // of 300 and a rest of 100.
    GenerateReducedPoints({{0, 0}, {1000, 0}}, out, 10, 1, 300);
    EXPECT_EQ(out, (std::vector<CPoint>{{0, 0}, {250, 0}, {500, 0}, {750, 0}, {1000, 0}}));
}

TEST(StrokeReduction, ResamplingRemovesStraightRunsAndCloseAndRepeatedPoints) {
    std::vector<CPoint> out;
    // A straight run along x, a corner, a straight run along y; (42,0) is too close and skipped.
    GenerateReducedPoints({{0, 0}, {40, 0}, {42, 0}, {80, 0}, {120, 0}, {120, 40}, {120, 80}, {120, 81}}, out, 10, 1,
                          512);
    EXPECT_EQ(out, (std::vector<CPoint>{{0, 0}, {120, 0}, {120, 81}})) << "the close final point replaces the last";

    out = {{7, 7}};
    GenerateReducedPoints({}, out, 10, 1, 512);
    EXPECT_EQ(out, (std::vector<CPoint>{{7, 7}})) << "empty input leaves the output";

    // Unlike empty input, a non-empty list replaces the (7,7) still held in the output.
    GenerateReducedPoints({{5, 5}, {5, 5}}, out, 10, 1, 512);
    EXPECT_EQ(out, (std::vector<CPoint>{{5, 5}})) << "equal neighbours collapse";
}

}  // namespace
