/*
 * Checks the mapper that fits a polynomial from board positions to screen positions. Load fills a
 * mapper with pairs made by a known distortion and clears its flags, FinalizeMapping then drops
 * bad pairs and fits the rest, and ConvertToScreenCoords applies the result in place. Because
 * screen points are stored as whole pixels, tolerances depend on whether a test compares with the
 * stored points or with the exact distortion. Further tests cover the choice of the worst pair,
 * the centre, failure, the reverse mapping, the screen area and copies.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "CPolynomialMapper.h"
#include "ProjectiveMapping.h"

namespace {

using Distortion = std::function<AFloatPoint(double h, double v)>;

// Screen positions as the fourteen-term polynomial can express them, in the
// fit's own scaled coordinates around the centre (15000, 12000).
AFloatPoint CubicScreen(double h, double v) {
    // Scaling keeps the powers small: h from 2000 to 28000 becomes x from -13 to 13, and v from
    // 2000 to 22000 becomes y from -10 to 10.
    const double x = (h - 15000) * 0.001, y = (v - 12000) * 0.001;
    return {640 + 40 * x - 3 * y + 0.5 * x * y + 0.3 * x * x + 0.02 * x * x * x - 0.04 * x * y * y,
            400 + 2 * x + 32 * y - 0.4 * x * y + 0.25 * y * y - 0.03 * y * y * y + 0.05 * x * x * y};
}

// The same shape without its cubic terms: five coefficients for each axis, ten in all, so a
// ten-term fit can still express it.
AFloatPoint QuadraticScreen(double h, double v) {
    const double x = (h - 15000) * 0.001, y = (v - 12000) * 0.001;
    return {640 + 40 * x - 3 * y + 0.5 * x * y + 0.3 * x * x, 400 + 2 * x + 32 * y - 0.4 * x * y + 0.25 * y * y};
}

// Deterministic scatter over the board, with the extremes present so the
// centre is (15000, 12000).
std::vector<SPoint32> Scatter(int count) {
    // The centre follows from these two: (2000 + 28000) / 2 = 15000 and (2000 + 22000) / 2 =
    // 12000. The points added later have h from 3000 to 26999 and v from 3000 to 20999, so they
    // never move it.
    std::vector<SPoint32> points = {{2000, 2000}, {28000, 22000}};
    UInt32 state = 12345;
    auto next = [&state](int range) {
        // Unsigned arithmetic wraps on overflow, which the generator relies on.
        state = state * 1103515245u + 12345u;
        // The low eight bits are shifted out because they repeat soonest in this kind of
        // generator. The result runs from 0 to range - 1.
        return int((state >> 8) % UInt32(range));
    };
    while (int(points.size()) < count) points.push_back({3000 + next(24000), 3000 + next(18000)});
    // Has an effect only for counts below two, when the two starting points are already too many.
    points.resize(std::size_t(count));
    return points;
}

// Stands in for collecting pairs: it overwrites the count, both arrays and the flags, so a test
// that wants a bad pair or a set flag must change it after this call. The list has to fit the
// mapper's arrays.
void Load(CPolynomialMapper& mapper, const std::vector<SPoint32>& board, const Distortion& screen) {
    mapper.mNumPoints = SInt32(board.size());
    for (std::size_t i = 0; i < board.size(); ++i) {
        mapper.mBoardPoints[i] = board[i];
        const AFloatPoint s = screen(board[i].h, board[i].v);
        // Rounding moves a point by up to half a pixel on each axis, so even a perfect fit can
        // differ that much from the distortion.
        mapper.mScreenPoints[i] = {SInt32(std::lround(s.mH)), SInt32(std::lround(s.mV))};
    }
    mapper.mValid = false;
    mapper.mFinalized = false;
}

// Distance in pixels between the converted board point and the given screen point. It converts
// doubles, so the result carries no rounding to whole pixels.
double Miss(const CPolynomialMapper& mapper, const SPoint32& board, const SPoint32& screen) {
    double x = board.h, y = board.v;
    mapper.ConvertToScreenCoords(x, y);
    return std::hypot(x - screen.h, y - screen.v);
}

}  // namespace

TEST(PolynomialMapper, StartsEmptyWithNineTerms) {
    const CPolynomialMapper mapper;
    EXPECT_EQ(mapper.mNumPoints, 0);
    // Nine is none of the counts the tests below expect after a fit (8, 10 or 14), so those show
    // that FinalizeMapping chose the count anew.
    EXPECT_EQ(mapper.Fit().mNumTerms, 9);
    EXPECT_FALSE(mapper.mValid);
    EXPECT_FALSE(mapper.mFinalized);
}

TEST(PolynomialMapper, FitsABilinearMapExactlyFromFourRectangleCorners) {
    auto bilinear = [](double h, double v) {
        // All four corners land on whole pixels, so Load's rounding changes nothing: h = 2000, v =
        // 3000 gives 100 + 100 + 3 + 6 = 209 across and 50 + 4 + 120 - 6 = 168 down.
        return AFloatPoint(100 + 0.05 * h + 0.001 * v + 1e-6 * h * v, 50 + 0.002 * h + 0.04 * v - 1e-6 * h * v);
    };
    CPolynomialMapper mapper;
    Load(mapper, {{2000, 3000}, {2000, 21000}, {28000, 3000}, {28000, 21000}}, bilinear);
    ASSERT_TRUE(mapper.FinalizeMapping());
    EXPECT_TRUE(mapper.mValid);
    EXPECT_TRUE(mapper.mFinalized);
    EXPECT_EQ(mapper.mNumPoints, 4);
    EXPECT_EQ(mapper.Fit().mNumTerms, 8);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(Miss(mapper, mapper.mBoardPoints[i], mapper.mScreenPoints[i]), 0, 1e-6);
}

TEST(PolynomialMapper, ChoosesTheTermCountByThePairCount) {
    // Both sides of each step are covered: up to 7 pairs get 8 terms, 8 to 15 get 10, and 16 or
    // more get 14.
    const struct { int pairs, terms; } cases[] = {{4, 8}, {7, 8}, {8, 10}, {15, 10}, {16, 14}, {22, 14}};
    for (const auto& c : cases) {
        CPolynomialMapper mapper;
        Load(mapper, Scatter(c.pairs), QuadraticScreen);
        ASSERT_TRUE(mapper.FinalizeMapping()) << c.pairs;
        EXPECT_EQ(mapper.mNumPoints, c.pairs);
        EXPECT_EQ(mapper.Fit().mNumTerms, c.terms) << c.pairs;
    }
}

TEST(PolynomialMapper, RecoversAKnownPolynomialDistortion) {
    CPolynomialMapper mapper;
    Load(mapper, Scatter(22), CubicScreen);
    ASSERT_TRUE(mapper.FinalizeMapping());
    EXPECT_EQ(mapper.mNumPoints, 22);
    EXPECT_DOUBLE_EQ(mapper.mCenterX, 15000);
    EXPECT_DOUBLE_EQ(mapper.mCenterY, 12000);
    // A grid of 7 by 7 positions inside the loaded extremes; the polynomial is not tested outside
    // them.
    for (double h = 3000; h <= 27000; h += 4000) {
        for (double v = 3000; v <= 21000; v += 3000) {
            double x = h, y = v;
            mapper.ConvertToScreenCoords(x, y);
            // The pairs' screen points are whole pixels, so the fit is as good as that.
            EXPECT_NEAR(x, CubicScreen(h, v).mH, 0.5) << h << "," << v;
            EXPECT_NEAR(y, CubicScreen(h, v).mV, 0.5) << h << "," << v;
        }
    }
}

TEST(PolynomialMapper, DropsAPairOffByAHundredPixelsAndFitsTheRest) {
    CPolynomialMapper mapper;
    const std::vector<SPoint32> board = Scatter(12);
    Load(mapper, board, QuadraticScreen);
    // Spoiled after Load, so the pair's board point stays right and only its screen point is
    // wrong.
    mapper.mScreenPoints[6].h += 100;
    ASSERT_TRUE(mapper.FinalizeMapping());
    ASSERT_EQ(mapper.mNumPoints, 11);
    for (int i = 0; i < 11; ++i) {
        EXPECT_NE(mapper.mBoardPoints[i], board[6]);
        // Each pair that was kept must lie within 20 pixels of the final fit, which holds only if
        // the fit was made again without the bad pair.
        EXPECT_LE(Miss(mapper, mapper.mBoardPoints[i], mapper.mScreenPoints[i]), 20);
    }
    // The pairs after the dropped one moved down one place.
    EXPECT_EQ(mapper.mBoardPoints[6], board[7]);
    EXPECT_EQ(mapper.mBoardPoints[10], board[11]);
}

TEST(PolynomialMapper, RefitsWithFewerTermsAfterDroppingOneOfSixteen) {
    CPolynomialMapper mapper;
    Load(mapper, Scatter(16), QuadraticScreen);
    // Sixteen pairs would get fourteen terms. Dropping this one leaves fifteen, so the term count
    // has to be chosen again from the new pair count and falls to ten.
    mapper.mScreenPoints[3].v -= 150;
    ASSERT_TRUE(mapper.FinalizeMapping());
    EXPECT_EQ(mapper.mNumPoints, 15);
    EXPECT_EQ(mapper.Fit().mNumTerms, 10);
}

TEST(PolynomialMapper, DropsAtMostOnePairOfFive) {
    CPolynomialMapper mapper;
    Load(mapper, Scatter(5), QuadraticScreen);
    // Two pairs are spoiled, but dropping both would leave three. Four is the smallest count these
    // tests expect to fit, so dropping stops there and the mapping still succeeds.
    mapper.mScreenPoints[2].h += 300;
    mapper.mScreenPoints[4].v += 300;
    ASSERT_TRUE(mapper.FinalizeMapping());
    EXPECT_EQ(mapper.mNumPoints, 4);
}

TEST(PolynomialMapper, PicksTheWorstPairByTheWholePixelsKeptSoFar) {
    const struct {
        std::vector<double> misses;
        // An index of -1 means that no pair was picked, as when every miss is zero or the list is
        // empty.
        int worst, error;
    } cases[] = {
        {{1, 2, 25.7, 3, 4, 25.3, 9}, 5, 25},  // 25.3 is above the 25 kept from 25.7
        {{25.3, 25.7}, 1, 25},
        {{30.2, 30.9, 12}, 1, 30},
        {{20.9, 20.5}, 1, 20},  // kept at 20: no pair is dropped
        {{0, 0, 0}, -1, 0},
        {{}, -1, 0},
        // A wild pair's miss past the integer range, or not a number, is the
        // largest there is, and its whole pixels stop at the range's end.
        {{3, 1e12, 7}, 1, std::numeric_limits<int>::max()},
        {{3, std::numeric_limits<double>::infinity()}, 1, std::numeric_limits<int>::max()},
        {{3, std::nan(""), 40}, 1, std::numeric_limits<int>::max()},
    };
    for (const auto& c : cases) {
        // No case expects -1 here, so the function must write the error even for an empty list. In
        // the first case the kept value goes 1, 2, 25, and 25.3 then beats 25 although 25.7 was
        // the larger miss.
        int error = -1;
        EXPECT_EQ(CPolynomialMapper::PickWorstPair(c.misses.data(), int(c.misses.size()), error), c.worst);
        EXPECT_EQ(error, c.error);
    }
}

TEST(PolynomialMapper, CentresOnTheBoundsStartedAtThirtyThousandAndZero) {
    const struct {
        std::vector<SPoint32> board;
        // The expected centres are integer divisions, so halves are lost: 401 / 2 is 200 and 3001
        // / 2 is 1500. The lowest bound starts at 30000, so h from 31000 to 34000 centres on
        // 32000, not 32500; the highest starts at 0, so h from -500 to -100 centres on -250.
        double centerX, centerY;
    } cases[] = {
        {{{31000, 100}, {33001, 200}, {32000, 301}, {34000, 150}}, (30000 + 34000) / 2, (100 + 301) / 2},
        {{{-500, -900}, {-100, -300}, {-400, -100}, {-200, -700}}, (-500 + 0) / 2, (-900 + 0) / 2},
        {{{1001, 2000}, {2000, 2000}, {1001, 4001}, {2000, 4001}}, 3001 / 2, 6001 / 2},
    };
    for (const auto& c : cases) {
        CPolynomialMapper mapper;
        Load(mapper, c.board, QuadraticScreen);
        // The result is not asserted, as this test reads only the centre.
        mapper.FinalizeMapping();
        EXPECT_DOUBLE_EQ(mapper.mCenterX, c.centerX);
        EXPECT_DOUBLE_EQ(mapper.mCenterY, c.centerY);
    }
}

TEST(PolynomialMapper, AveragesTwoScreenPointsOfOneBoardPoint) {
    auto affine = [](double h, double v) { return AFloatPoint(0.05 * h, 0.04 * v); };
    CPolynomialMapper mapper;
    Load(mapper, {{2000, 3000}, {2000, 21000}, {28000, 3000}, {28000, 21000}, {15000, 12000}, {15000, 12000}}, affine);
    // The point's true position is 750 across, so the two pairs now say 760 and 740. Each misses
    // the average by 10 pixels, under the 20 at which pairs are dropped, so all six stay.
    mapper.mScreenPoints[4].h += 10;
    mapper.mScreenPoints[5].h -= 10;
    ASSERT_TRUE(mapper.FinalizeMapping());
    EXPECT_EQ(mapper.mNumPoints, 6);
    double x = 15000, y = 12000;
    mapper.ConvertToScreenCoords(x, y);
    EXPECT_NEAR(x, 750, 1e-6);
    EXPECT_NEAR(y, 480, 1e-6);
}

TEST(PolynomialMapper, FailsOnASingularSystemAndLeavesTheFlags) {
    // No pairs, five pairs on one diagonal, and two pairs: none of them settles the coefficients.
    const std::vector<std::vector<SPoint32>> cases = {
        {},
        {{5000, 5000}, {10000, 10000}, {15000, 15000}, {20000, 20000}, {25000, 25000}},
        {{5000, 5000}, {9000, 7000}},
    };
    for (const auto& board : cases) {
        CPolynomialMapper mapper;
        Load(mapper, board, QuadraticScreen);
        // Set by hand after Load cleared it, to show that a failed call leaves this flag as it was
        // instead of clearing it.
        mapper.mFinalized = true;
        EXPECT_FALSE(mapper.FinalizeMapping()) << board.size();
        EXPECT_FALSE(mapper.mValid);
        EXPECT_TRUE(mapper.mFinalized);
    }
}

TEST(PolynomialMapper, ReverseMapsTheScreenPointsBackNearTheirBoardPoints) {
    // Ten board units to the pixel, so whole-pixel screen points stay within
    // the reverse fit's 20-unit limit and no pair is dropped on the way back.
    auto affine = [](double h, double v) {
        const double x = (h - 15000) * 0.001, y = (v - 12000) * 0.001;
        return AFloatPoint(1400 + 100 * x - 5 * y, 1000 + 4 * x + 90 * y);
    };
    CPolynomialMapper mapper;
    Load(mapper, Scatter(22), affine);
    ASSERT_TRUE(mapper.FinalizeMapping());
    const auto reverse = mapper.Reverse();
    EXPECT_TRUE(reverse->mValid);
    EXPECT_TRUE(reverse->mFinalized);
    EXPECT_EQ(reverse->mNumPoints, 22);
    for (int i = 0; i < mapper.mNumPoints; ++i) {
        // These start as screen coordinates and hold board coordinates after the call, since the
        // reverse mapper takes the screen side as its input.
        double h = mapper.mScreenPoints[i].h, v = mapper.mScreenPoints[i].v;
        reverse->ConvertToScreenCoords(h, v);
        EXPECT_LE(std::hypot(h - mapper.mBoardPoints[i].h, v - mapper.mBoardPoints[i].v), 20) << i;
    }
}

// A keystoned picture inside the board: thirteen lit sensors in its middle, the screen's edge beyond them.
TEST(PolynomialMapper, OverAScreenBeyondItsPairsFollowsTheirProjectiveMappingThere) {
    const ProjectiveMapping::Matrix keystone{0.09, 0.008, -120.0, 0.0003, 0.07, -90.0, 0.000006, 0.000012, 1.0};
    // Both parameters are copies that Apply overwrites, so the caller's values stay unchanged.
    const auto screenOf = [&](double h, double v) {
        ProjectiveMapping::Apply(keystone, h, v);
        return AFloatPoint(h, v);
    };
    std::vector<SPoint32> sensors;
    // Rows of five, five and three: the last, i = 12, is at 5000 + 3000 * 2 = 11000, 5000 + 3500 *
    // 2 = 12000.
    for (int i = 0; i < 13; ++i) sensors.push_back({5000 + 3000 * (i % 5), 5000 + 3500 * (i / 5)});
    const Rect screen{0, 0, 800, 1280};
    // The board points under the screen's corners and the middles of its edges.
    ProjectiveMapping::Matrix toBoard{};
    {
        // Used only for its arrays of whole-pixel pairs and never finalized. Passing the screen
        // points first makes toBoard lead from screen to board.
        CPolynomialMapper probe;
        Load(probe, sensors, screenOf);
        ASSERT_TRUE(ProjectiveMapping::FitToPairs(probe.mScreenPoints, probe.mBoardPoints, 13, toBoard));
    }
    std::vector<AFloatPoint> edge;
    for (const AFloatPoint& at :
         {AFloatPoint(0, 0), AFloatPoint(640, 0), AFloatPoint(1280, 0), AFloatPoint(1280, 400), AFloatPoint(1280, 800),
          AFloatPoint(640, 800), AFloatPoint(0, 800), AFloatPoint(0, 400)})
        edge.push_back(at);
    // Takes each edge point to the board with toBoard and back to the screen with the mapper; the
    // distance from where it began is the miss, and the largest is returned.
    const auto worstOnTheEdge = [&](const CPolynomialMapper& mapper) {
        double worst = 0;
        for (const AFloatPoint& at : edge) {
            double h = at.mH, v = at.mV;
            ProjectiveMapping::Apply(toBoard, h, v);
            mapper.ConvertToScreenCoords(h, v);
            worst = std::max(worst, std::hypot(h - at.mH, v - at.mV));
        }
        return worst;
    };

    CPolynomialMapper alone, overScreen;
    Load(alone, sensors, screenOf);
    Load(overScreen, sensors, screenOf);
    // The screen area is the only difference between the two mappers, and it is set before the
    // fit.
    overScreen.SetScreenArea(screen);
    ASSERT_TRUE(alone.FinalizeMapping());
    ASSERT_TRUE(overScreen.FinalizeMapping());
    // A control: unless the plain polynomial strays out here, the tighter limit on the other
    // mapper would prove nothing.
    EXPECT_GT(worstOnTheEdge(alone), 3.0) << "the polynomial alone stays near its pairs here";
    EXPECT_LT(worstOnTheEdge(overScreen), 1.5);
    // Following the projective mapping at the edge must not cost accuracy at the sensors
    // themselves.
    for (const SPoint32& sensor : sensors) {
        const AFloatPoint s = screenOf(sensor.h, sensor.v);
        EXPECT_LT(Miss(overScreen, sensor, SPoint32{SInt32(std::lround(s.mH)), SInt32(std::lround(s.mV))}), 1.0);
    }

    // What is stored is the same, and the reverse does not know the screen.
    EXPECT_EQ(overScreen.mNumPoints, alone.mNumPoints);
    for (int i = 0; i < alone.mNumPoints; ++i) {
        EXPECT_EQ(overScreen.mBoardPoints[i], alone.mBoardPoints[i]);
        EXPECT_EQ(overScreen.mScreenPoints[i], alone.mScreenPoints[i]);
    }
    const auto reverse = overScreen.Reverse();
    const auto reverseAlone = alone.Reverse();
    double h = 640, v = 400, ha = 640, va = 400;
    reverse->ConvertToScreenCoords(h, v);
    reverseAlone->ConvertToScreenCoords(ha, va);
    EXPECT_DOUBLE_EQ(h, ha);
    EXPECT_DOUBLE_EQ(v, va);
    const CPolynomialMapper copied(overScreen);
    EXPECT_LT(worstOnTheEdge(copied), 1.5) << "a copy converts over the screen too";
}

TEST(PolynomialMapper, CopiesConvertLikeTheOriginal) {
    CPolynomialMapper mapper;
    Load(mapper, Scatter(16), CubicScreen);
    ASSERT_TRUE(mapper.FinalizeMapping());
    CPolynomialMapper assigned;
    assigned = mapper;
    const CPolynomialMapper copied(mapper);
    // The cast gives both list entries the same pointer type, without which the loop's list type
    // cannot be deduced.
    for (const CPolynomialMapper* copy : {static_cast<const CPolynomialMapper*>(&assigned), &copied}) {
        EXPECT_EQ(copy->mNumPoints, 16);
        EXPECT_TRUE(copy->mFinalized);
        // Each copy must hold its own fit, or refitting one mapper would change the other.
        EXPECT_NE(copy->mFit.get(), mapper.mFit.get());
        SPoint32 p{7000, 9000}, q = p;
        copy->ConvertToScreenCoords(p);
        mapper.ConvertToScreenCoords(q);
        EXPECT_EQ(p, q);
    }
}
