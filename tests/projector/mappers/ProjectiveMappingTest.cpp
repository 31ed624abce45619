/*
 * Checks the projective map between board and screen, made either exactly from four corners or as
 * a best fit through many pairs, and the rounding to pixels. Tests build a Matrix with FromCorners
 * or FitToPairs, then use Apply, which replaces the coordinates in place. Known distortions supply
 * the expected positions, and sets of points that determine no map must be refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "MapperRounding.h"
#include "ProjectiveMapping.h"

namespace {

// Corners in the mappers' order: left-top, left-bottom, right-top, right-bottom.
struct Corners {
    SPoint32 p[4];
};

// Each point is written h first, so this screen is 1200 wide and 800 high.
const Corners kScreen{{{100, 50}, {100, 850}, {1300, 50}, {1300, 850}}};
// A keystoned, slightly rotated board picture of that screen.
const Corners kKeystoneBoard{{{2100, 1800}, {1500, 27400}, {29100, 2600}, {30800, 28100}}};

}  // namespace

TEST(ProjectiveMapping, MapsEachBoardCornerOntoItsScreenCorner) {
    ProjectiveMapping::Matrix m;
    // Four pairs give eight equations for the eight free values of the map, so the corners are met
    // exactly and the tolerance only covers floating-point error.
    ASSERT_TRUE(ProjectiveMapping::FromCorners(kKeystoneBoard.p, kScreen.p, m));
    for (int k = 0; k < 4; ++k) {
        double x = kKeystoneBoard.p[k].h, y = kKeystoneBoard.p[k].v;
        ProjectiveMapping::Apply(m, x, y);
        EXPECT_NEAR(x, kScreen.p[k].h, 1e-9) << k;
        EXPECT_NEAR(y, kScreen.p[k].v, 1e-9) << k;
    }
}

TEST(ProjectiveMapping, RecoversASyntheticKeystoneWithinHalfAPixel) {
    // Board positions made by a known projective distortion of the screen:
    // the map found from the four corners must undo it everywhere inside.
    const ProjectiveMapping::Matrix distortion{21.0, 1.2, 300.0, -0.8, 30.0, 900.0, 0.00002, 0.00011, 1.0};
    // Rounds to whole board units, as stored corners are. That is the source of the error the
    // half-pixel limit allows for.
    auto toBoard = [&](double x, double y) {
        ProjectiveMapping::Apply(distortion, x, y);
        return SPoint32{SInt32(std::lround(x)), SInt32(std::lround(y))};
    };
    const Corners screen{{{0, 0}, {0, 1000}, {1600, 0}, {1600, 1000}}};
    Corners board;
    for (int k = 0; k < 4; ++k) board.p[k] = toBoard(screen.p[k].h, screen.p[k].v);

    ProjectiveMapping::Matrix m;
    ASSERT_TRUE(ProjectiveMapping::FromCorners(board.p, screen.p, m));
    for (int sx = 0; sx <= 1600; sx += 160) {
        for (int sy = 0; sy <= 1000; sy += 125) {
            // The unrounded board position is used here, so the only rounding left is that of the
            // four corners behind m. The 11 by 9 grid includes the corners and edges.
            double bx = sx, by = sy;
            ProjectiveMapping::Apply(distortion, bx, by);
            ProjectiveMapping::Apply(m, bx, by);
            EXPECT_NEAR(bx, sx, 0.5) << sx << "," << sy;
            EXPECT_NEAR(by, sy, 0.5) << sx << "," << sy;
        }
    }
}

TEST(ProjectiveMapping, FitsTheMapOfManyPairsAndRefusesPairsThatFixNone) {
    // Screen positions from board positions through a strong keystone, to whole pixels.
    const ProjectiveMapping::Matrix keystone{0.05, 0.004, -80.0, 0.0002, 0.04, -50.0, 0.000004, 0.000009, 1.0};
    SPoint32 board[12], screen[12];
    for (int i = 0; i < 12; ++i) {
        // Four columns by three rows: i = 11 is at 3000 + 4000 * 3 = 15000, 4000 + 5000 * 2 =
        // 14000.
        board[i] = SPoint32{3000 + 4000 * (i % 4), 4000 + 5000 * (i / 4)};
        double x = board[i].h, y = board[i].v;
        ProjectiveMapping::Apply(keystone, x, y);
        screen[i] = SPoint32{SInt32(std::lround(x)), SInt32(std::lround(y))};
    }
    ProjectiveMapping::Matrix fitted;
    ASSERT_TRUE(ProjectiveMapping::FitToPairs(board, screen, 12, fitted));
    // Also far beyond the pairs, where the whole pixels the pairs were given in count more.
    for (const SPoint32& at : {SPoint32{0, 0}, SPoint32{20000, 0}, SPoint32{9000, 12000}, SPoint32{20000, 20000}}) {
        double x = at.h, y = at.v, tx = at.h, ty = at.v;
        ProjectiveMapping::Apply(fitted, x, y);
        ProjectiveMapping::Apply(keystone, tx, ty);
        EXPECT_NEAR(x, tx, 1.0) << at.h << "," << at.v;
        EXPECT_NEAR(y, ty, 1.0) << at.h << "," << at.v;
    }

    // Three pairs give six equations, too few for eight unknowns.
    EXPECT_FALSE(ProjectiveMapping::FitToPairs(board, screen, 3, fitted)) << "three pairs fix no map";
    SPoint32 line[6];
    // Every point has h = 2 * v, so nothing tells how the map behaves away from that line.
    for (int i = 0; i < 6; ++i) line[i] = SPoint32{1000 * i, 500 * i};
    EXPECT_FALSE(ProjectiveMapping::FitToPairs(line, screen, 6, fitted)) << "pairs on one line fix no map";
}

TEST(ProjectiveMapping, TellsCornersAtTheEndsOfTheCoordinateRangeInGeneralPosition) {
    // Differences of these corners fill 32 bits, and their products 64.
    constexpr SInt32 lo = std::numeric_limits<SInt32>::min(), hi = std::numeric_limits<SInt32>::max();
    // A side is 2^32 - 1 long, too much for SInt32, and the product of two sides is about 1.8e19,
    // beyond the signed 64-bit limit of about 9.2e18. A test for collinear corners must therefore
    // calculate in something wider.
    const Corners wide{{{lo, lo}, {hi, lo}, {lo, hi}, {hi, hi}}};
    EXPECT_TRUE(ProjectiveMapping::CornersInGeneralPosition(wide.p));
    // The first three have h equal to v and so share the diagonal; the fourth lies off it.
    const Corners onOneLine{{{lo, lo}, {0, 0}, {hi, hi}, {hi, lo}}};
    EXPECT_FALSE(ProjectiveMapping::CornersInGeneralPosition(onOneLine.p));
}

TEST(ProjectiveMapping, RefusesCornerSetsWithoutAProjectiveMap) {
    const Corners cases[] = {
        {{{0, 0}, {0, 100}, {0, 200}, {300, 300}}},     // three corners on one line
        {{{0, 0}, {0, 0}, {100, 0}, {100, 100}}},       // two corners equal
        {{{5, 5}, {5, 5}, {5, 5}, {5, 5}}},             // all equal (an unloaded mapper)
        {{{0, 0}, {100, 100}, {200, 200}, {50, 400}}},  // the other three on one line
    };
    for (const Corners& bad : cases) {
        ProjectiveMapping::Matrix m;
        // Filled with a value other than zero, so the zeros checked below must have been written
        // by the refused call.
        m.fill(7.0);
        EXPECT_FALSE(ProjectiveMapping::FromCorners(bad.p, kScreen.p, m));
        for (double v : m) EXPECT_EQ(v, 0.0);
        // The same sets are refused as the target too, since a map onto them could not be
        // reversed.
        EXPECT_FALSE(ProjectiveMapping::FromCorners(kKeystoneBoard.p, bad.p, m));
    }
}

// Rounds to nearest only from zero upward: 2.5 + 0.5 gives 3, but -2.7 + 0.5 = -2.2 gives -2, not
// -3. Values past the range must stop at its ends before the conversion, as C++ leaves converting
// them to an integer undefined. Not-a-number becomes 0 here, whereas PickWorstPair counts it as
// the largest miss.
TEST(MapperRounding, AddsAHalfAndTruncatesTowardZero) {
    constexpr SInt32 kMax = std::numeric_limits<SInt32>::max();
    constexpr SInt32 kMin = std::numeric_limits<SInt32>::min();
    const struct {
        double value;
        SInt32 pixel;
    } cases[] = {
        {2.5, 3},
        {2.49, 2},
        {-2.7, -2},
        {-2.5, -2},
        {-0.6, 0},
        {-1.6, -1},
        {0.0, 0},
        {1e12, kMax},
        {-1e12, kMin},
        {std::numeric_limits<double>::infinity(), kMax},
        {-std::numeric_limits<double>::infinity(), kMin},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(MapperRounding::ToPixel(c.value), c.pixel) << c.value;
}
