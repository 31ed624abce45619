// The projection geometry routines on worked quadrilaterals: affine,
// symmetric, general and failing set-ups, mark ratios and conditioning.
#include <gtest/gtest.h>

#include <vector>

#include "ProjectionGeometry.h"

namespace {

// One point to convert and the pixel it must land on, compared exactly, so the expected values
// hold the rounding of the routines too. The panel values are cast to 16 bits before use and must
// lie in 0 to 65535.
struct SProbe {
    int x, y;    // panel
    int sx, sy;  // screen
};

// One set-up with the result it must give. A case with valid 0 leaves probes empty, because a
// probe demands that the conversion succeeds.
struct SCase {
    const char* name;
    tagTouchPacketData touches[4];  // top-left, top-right, bottom-left, bottom-right
    // How many times the picture's size exceeds the span of the marks, centred. With ratio 2 on
    // 800 x 600 the marks span the middle half, so the left ones land at 200 and the right ones at
    // 599, where ratio 1 puts them at the picture's edges.
    float markRatio;
    float width, height;
    int condition;
    int valid;
    std::vector<SProbe> probes;
};

// The rectangle can be checked by hand: panel x 5000 is half way from 1000 to 9000, hence 512 of
// 1024. Its last two probes lie outside the marks: below zero the result is held at 0 (x 100 would
// give about -115), but beyond the far edge it is not held at the width, and x 12000 gives 11000 /
// 8000 * 1024 = 1408.
TEST(ProjectionGeometry, MapsTheWorkedQuadrilaterals) {
    const SCase cases[] = {
        {"rectangle (affine)",
         {{1000, 1000}, {9000, 1000}, {1000, 7000}, {9000, 7000}},
         1,
         1024,
         768,
         0,
         1,
         {{1000, 1000, 1, 0},
          {9000, 1000, 1024, 0},
          {1000, 7000, 1, 767},
          {9000, 7000, 1024, 767},
          {5000, 4000, 512, 384},
          {3000, 2000, 257, 128},
          {100, 100, 0, 0},
          {12000, 9000, 1408, 1023}}},
        {"trapezoid (symmetric)",
         {{1000, 1000}, {9000, 1000}, {2000, 7000}, {8000, 7000}},
         1,
         1024,
         768,
         0,
         1,
         {{1000, 1000, 1, 0},
          {9000, 1000, 1024, 0},
          {2000, 7000, 1, 767},
          {8000, 7000, 1024, 767},
          {5000, 4000, 512, 329},
          {3000, 2000, 246, 100}}},
        {"trapezoid conditioned",
         {{1000, 1000}, {9000, 1000}, {2000, 7000}, {8000, 7000}},
         1,
         1024,
         768,
         1,
         1,
         {{5000, 4000, 512, 329}, {3000, 2000, 246, 100}}},
        {"general quadrilateral",
         {{1200, 1000}, {8800, 1100}, {900, 7200}, {9100, 7000}},
         1,
         1280,
         1024,
         0,
         1,
         {{1200, 1000, 0, 1},
          {8800, 1100, 1279, 1},
          {900, 7200, 0, 1024},
          {9100, 7000, 1279, 1024},
          {5000, 4000, 624, 519}}},
        {"no solution", {{1000, 1200}, {9000, 1000}, {1000, 7000}, {9000, 7300}}, 1, 1280, 1024, 0, 0, {}},
        {"mark ratio 2",
         {{1500, 1000}, {8500, 1000}, {1000, 7000}, {9000, 7000}},
         2,
         800,
         600,
         0,
         1,
         {{1500, 1000, 200, 151}, {8500, 1000, 599, 151}, {1000, 7000, 200, 450}, {9000, 7000, 599, 450}}},
        {"mark ratio 0 counts as 1",
         {{1000, 1000}, {9000, 1000}, {1000, 7000}, {9000, 7000}},
         0,
         1024,
         768,
         0,
         1,
         {{5000, 4000, 512, 384}, {3000, 2000, 257, 128}}},
        {"sheared parallelogram",
         {{1000, 1000}, {9000, 1000}, {2000, 7000}, {10000, 7000}},
         1,
         1024,
         768,
         0,
         1,
         {{1000, 1000, 77, 0}, {9000, 1000, 948, 0}, {2000, 7000, 77, 767}, {10000, 7000, 948, 767}}},
        {"sheared parallelogram conditioned",
         {{1000, 1000}, {9000, 1000}, {2000, 7000}, {10000, 7000}},
         1,
         1024,
         768,
         1,
         1,
         {{1000, 1000, 77, 0}, {9000, 1000, 948, 0}, {2000, 7000, 77, 767}, {10000, 7000, 948, 767}}},
        {"conditioning that cannot help",
         {{1000, 1000}, {9000, 1300}, {1000, 7000}, {9000, 7100}},
         1,
         1024,
         768,
         1,
         0,
         {}},
        {"upward panel, conditioned",
         {{1000, 7000}, {9000, 7000}, {1000, 1000}, {9000, 1000}},
         1,
         1024,
         768,
         1,
         1,
         {{1000, 7000, 1024, 0}}},
        {"crossed order", {{9000, 1000}, {1000, 1000}, {1000, 7000}, {9000, 7000}}, 1, 1024, 768, 0, 0, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Left uninitialised on purpose of the test: a failing set-up must still leave it in a
        // state that the conversion below recognises and refuses.
        tagVBPRJSC_PROJECTION projection;
        EXPECT_EQ(VBPRJSC_InitProjection(&projection, c.touches, c.markRatio, c.width, c.height, c.condition), c.valid);
        for (const SProbe& probe : c.probes) {
            const tagTouchPacketData touch{std::uint16_t(probe.x), std::uint16_t(probe.y)};
            tagTouchPacketData screen{7, 7};
            // A failure here ends the whole test, so the cases after this one do not run; the name
            // in the trace tells which case it was.
            ASSERT_EQ(VBPRJSC_GetScreenPoint(&projection, &touch, &screen), 1);
            EXPECT_EQ(screen.x, probe.sx) << probe.x << "," << probe.y;
            EXPECT_EQ(screen.y, probe.sy) << probe.x << "," << probe.y;
        }
        if (!c.valid) {
            const tagTouchPacketData touch{5000, 4000};
            // The 7s are markers: a refused conversion must return 0 and leave the caller's x as
            // it was.
            tagTouchPacketData screen{7, 7};
            EXPECT_EQ(VBPRJSC_GetScreenPoint(&projection, &touch, &screen), 0);
            EXPECT_EQ(screen.x, 7);
        }
    }
}

// The routine takes the corners around the outline, bottom right before bottom left, unlike the
// touches array above, and changes them in place. These are the corners of the case "conditioning
// that cannot help": the bottom left one moves about 95 to the left and 135 up, yet the set-up as
// a whole still fails there.
TEST(ProjectionGeometry, ConditioningMovesTheBottomLeftCornerOfANearlySymmetricQuadrilateral) {
    tagVBPRJSC_POINT tl{1000, 1000}, tr{9000, 1300}, br{9000, 7100}, bl{1000, 7000};
    ASSERT_EQ(ProjectionGeometry::_CheckForSpecial(&tl, &tr, &br, &bl), 1);
    EXPECT_NEAR(bl.x, 905.49, 0.05);
    EXPECT_NEAR(bl.y, 6864.97, 0.05);
}

TEST(ProjectionGeometry, LinesCrossOrRunParallel) {
    // Line a is horizontal and b crosses it at (5, 0), half way along both, hence the two
    // fractions of 0.5. Line c runs beside a, and d runs nearly along it in the opposite
    // direction, rising 0.1 over a length of 10.
    const tagVBPRJSC_LINE a{{0, 0}, {10, 0}}, b{{5, -5}, {5, 5}}, c{{0, 1}, {10, 1}}, d{{10, 2}, {0, 2.1f}};
    tagVBPRJSC_INTERSECT crossing;
    ASSERT_EQ(ProjectionGeometry::_CalcIntersect(&crossing, &a, &b, 0), 1);
    EXPECT_FLOAT_EQ(crossing.fFirst, 0.5f);
    EXPECT_FLOAT_EQ(crossing.fSecond, 0.5f);
    EXPECT_FLOAT_EQ(crossing.pt.x, 5.0f);
    EXPECT_EQ(ProjectionGeometry::_CalcIntersect(&crossing, &a, &c, 0), 0);
    // The return value 0 comes with the flag set, which tells the caller why there is no crossing.
    EXPECT_EQ(crossing.bParallel, 1);
    EXPECT_EQ(ProjectionGeometry::_IsParallel(&a, &d), 1);         // either sense, within 2 of 100
    // 1.0, 1.5 and 0.5 are exact as floats, so the difference equals the tolerance with no
    // rounding to tip the result.
    EXPECT_EQ(ProjectionGeometry::_IsEqual(1.0f, 1.5f, 0.5f), 0);  // strict at the ends
}

}  // namespace
