/*
 * Checks how calibration pairs become a mapping from board to screen: four corners give a
 * projective matrix, and the quadratic mapper adds a 4 x 4 grid of offsets, found by matching
 * further board points to the grid's nodes. The usual path is to write pairs into the mapper's
 * public arrays, set the count, call FinalizeMapping and then convert points in place or read the
 * grid. The corners must be loaded first, since loading them sets the count back to 4 and clears
 * the finalized flag; a test with more points raises the count afterwards.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "CPolynomialOrQuadraticMapper.h"
#include "CProjectorMapperLinear.h"
#include "CQuadraticMapper.h"
#include "MapperFixtures.h"

using MapperFixtures::LoadCorners;
using MapperFixtures::LoadIdentityCorners;

namespace {

// In the mappers' corner order, left side first and top before bottom. The area is 1200 x 800 and
// does not start at the origin, so a mapper that forgets the offset of 100, 50 is caught.
const SPoint32 kScreen[4] = {{100, 50}, {100, 850}, {1300, 50}, {1300, 850}};
const SPoint32 kKeystoneBoard[4] = {{2100, 1800}, {1500, 27400}, {29100, 2600}, {30800, 28100}};

// Node (row, column) of the identity fixture's grid: where the calibration draws its targets, a third in from
// the edges in whole pixels.
double NodeX(int column) { return std::array<double, 4>{0, 333, 667, 1000}[std::size_t(column)]; }
double NodeY(int row) { return row * 600.0 / 3; }

// A board point that the identity maps at (dx, dy) from a node, in whole pixels.
SPoint32 NearNode(int row, int column, int dx, int dy) {
    // The column's x is rounded before dx is added, so the offset from the node stays a whole
    // number that the tests can compare with.
    return {SInt32(std::lround(NodeX(column))) + dx, SInt32(std::lround(NodeY(row))) + dy};
}

// The inner points 4-7 in the order rows 1-2, columns 1-2.
void LoadInner(CQuadraticMapper& mapper, const SPoint32 (&inner)[4]) {
    for (int i = 0; i < 4; ++i) mapper.mBoardPoints[4 + i] = inner[i];
}

// Edge points 8-15 exactly on their nodes.
void LoadEdgesOnNodes(CQuadraticMapper& mapper) {
    // Row and column for points 8 to 15: the two inner nodes of the top edge, then the left and
    // right ends of row 1 and of row 2, then the bottom edge.
    const int nodes[8][2] = {{0, 1}, {0, 2}, {1, 0}, {1, 3}, {2, 0}, {2, 3}, {3, 1}, {3, 2}};
    for (int i = 0; i < 8; ++i) mapper.mBoardPoints[8 + i] = NearNode(nodes[i][0], nodes[i][1], 0, 0);
}

}  // namespace

TEST(ProjectorMapperLinear, MapsTheCornersAndRoundsTheIntegerForms) {
    CProjectorMapperLinear mapper;
    LoadCorners(mapper, kKeystoneBoard, kScreen);
    ASSERT_TRUE(mapper.FinalizeMapping());
    EXPECT_TRUE(mapper.mFinalized);
    for (int k = 0; k < 4; ++k) {
        double x = kKeystoneBoard[k].h, y = kKeystoneBoard[k].v;
        mapper.ConvertToScreenCoords(x, y);
        EXPECT_NEAR(x, kScreen[k].h, 1e-9);
        EXPECT_NEAR(y, kScreen[k].v, 1e-9);

        // The two integer pairs and the point form must agree with each other, and the point must
        // round to the exact corner; truncation could turn 99.9999 into 99.
        SInt32 ix = kKeystoneBoard[k].h, iy = kKeystoneBoard[k].v;
        mapper.ConvertToScreenCoords(ix, iy);
        long lx = kKeystoneBoard[k].h, ly = kKeystoneBoard[k].v;
        mapper.ConvertToScreenCoords(lx, ly);
        SPoint32 p = kKeystoneBoard[k];
        mapper.ConvertToScreenCoords(p);
        EXPECT_EQ(p, kScreen[k]);
        EXPECT_EQ(ix, p.h);
        EXPECT_EQ(iy, p.v);
        EXPECT_EQ(lx, p.h);
        EXPECT_EQ(ly, p.v);
    }
}

TEST(ProjectorMapperLinear, ComputesTheMatrixOncePerLoad) {
    CProjectorMapperLinear mapper;
    LoadCorners(mapper, kKeystoneBoard, kScreen);
    ASSERT_TRUE(mapper.FinalizeMapping());
    const auto matrix = mapper.mMatrix;
    // The corner is changed behind the mapper's back, with the finalized flag still set. The next
    // call returns true without computing again, so new points take effect only once the flag is
    // cleared, as the corner fixture does.
    mapper.mScreenPoints[3] = {5000, 5000};
    EXPECT_TRUE(mapper.FinalizeMapping());
    EXPECT_EQ(mapper.mMatrix, matrix);

    CProjectorMapperLinear unloaded;
    // With no pairs loaded the call reports success but finalizes nothing, so its return value
    // alone does not mean that the mapper is ready to convert.
    EXPECT_TRUE(unloaded.FinalizeMapping());
    EXPECT_FALSE(unloaded.mFinalized);
}

TEST(ProjectorMapperLinear, RefusesDegenerateCornersAndNeverConvertsNonFiniteValues) {
    // Three corners on the line x = 0, and two corners in one place: neither outlines a
    // quadrilateral from which a projective matrix can be solved.
    const SPoint32 collinear[4] = {{0, 0}, {0, 1000}, {0, 2000}, {3000, 3000}};
    const SPoint32 twoEqual[4] = {{0, 0}, {0, 0}, {3000, 0}, {3000, 3000}};
    for (const auto* board : {&collinear, &twoEqual}) {
        CQuadraticMapper mapper;
        LoadCorners(mapper, *board, kScreen);
        EXPECT_FALSE(mapper.FinalizeMapping());
        // The fixture had set this flag to true, so the failed call itself has cleared it.
        EXPECT_FALSE(mapper.mValid);
        EXPECT_FALSE(mapper.mFinalized);
        SPoint32 p{1500, 1500};
        mapper.ConvertToScreenCoords(p);
        // A mapper without a valid mapping gives the origin; it neither leaves the point unchanged
        // nor converts an infinite or undefined value to an integer.
        EXPECT_EQ(p, (SPoint32{0, 0}));
    }
    CProjectorMapperLinear screenDegenerate;
    // The board corners are sound here and the screen corners are not, which must be refused just
    // the same.
    LoadCorners(screenDegenerate, kKeystoneBoard, twoEqual);
    EXPECT_FALSE(screenDegenerate.FinalizeMapping());
}

TEST(ProjectorMapperLinear, ReverseMapsEachScreenCornerOntoItsBoardCorner) {
    CQuadraticMapper mapper;
    LoadCorners(mapper, kKeystoneBoard, kScreen);
    ASSERT_TRUE(mapper.FinalizeMapping());
    const auto reverse = mapper.Reverse();
    EXPECT_TRUE(reverse->mValid);
    // The reversed mapper comes ready to use, so the loop converts with no call of FinalizeMapping
    // on it.
    EXPECT_TRUE(reverse->mFinalized);
    for (int k = 0; k < 4; ++k) {
        SPoint32 p = kScreen[k];
        reverse->ConvertToScreenCoords(p);
        EXPECT_EQ(p, kKeystoneBoard[k]);
    }
}

TEST(QuadraticMapper, StartsWithNoPairsAndZeroedArrays) {
    const CQuadraticMapper mapper;
    EXPECT_EQ(mapper.mNumPoints, 0);
    for (int i = 0; i < CProjectorMapperBase::kMaxPoints; ++i) {
        EXPECT_EQ(mapper.mBoardPoints[i], SPoint32{});
        EXPECT_EQ(mapper.mScreenPoints[i], SPoint32{});
    }
    EXPECT_FALSE(mapper.mValid);
    EXPECT_FALSE(mapper.mFinalized);
}

TEST(QuadraticMapper, WithFourPointsConvertsLikeItsProjectivePart) {
    CQuadraticMapper quadratic;
    CProjectorMapperLinear linear;
    LoadCorners(quadratic, kKeystoneBoard, kScreen);
    LoadCorners(linear, kKeystoneBoard, kScreen);
    ASSERT_TRUE(quadratic.FinalizeMapping());
    ASSERT_TRUE(linear.FinalizeMapping());
    // Four points leave nothing to match against the inner nodes, so the grid stays zero and the
    // correction adds nothing.
    for (const DCoordData& cell : quadratic.mGrid) EXPECT_EQ(cell, DCoordData{});
    EXPECT_DOUBLE_EQ(quadratic.mGridWidth, 1200);
    EXPECT_DOUBLE_EQ(quadratic.mGridHeight, 800);
    // The range reaches past the touched corners on both sides, so points outside the calibrated
    // area are compared as well.
    for (double bx : {0.0, 9000.0, 31000.0}) {
        for (double by : {500.0, 14000.0, 29000.0}) {
            double qx = bx, qy = by, lx = bx, ly = by;
            quadratic.ConvertToScreenCoords(qx, qy);
            linear.ConvertToScreenCoords(lx, ly);
            EXPECT_DOUBLE_EQ(qx, lx);
            EXPECT_DOUBLE_EQ(qy, ly);
        }
    }
}

TEST(QuadraticMapper, WithEightPointsFillsEdgeCellsAlongTheirEdgeOnly) {
    CQuadraticMapper mapper;
    LoadIdentityCorners(mapper);
    LoadInner(mapper, {NearNode(1, 1, 5, 3), NearNode(1, 2, -4, 2), NearNode(2, 1, 6, -5), NearNode(2, 2, -3, -7)});
    mapper.mNumPoints = 8;
    ASSERT_TRUE(mapper.FinalizeMapping());
    EXPECT_TRUE(mapper.mFinalized);

    // An edge cell takes from its inner neighbour just the part that runs along the edge. Cell (1,
    // 1) is {5, 3}, so (0, 1) above it gets {5, 0} and (1, 0) beside it gets {0, 3}. Corners stay
    // zero, which keeps the projective part exact there.
    const DCoordData expected[4][4] = {
        {{0, 0}, {5, 0}, {-4, 0}, {0, 0}},
        {{0, 3}, {5, 3}, {-4, 2}, {0, 2}},
        {{0, -5}, {6, -5}, {-3, -7}, {0, -7}},
        {{0, 0}, {6, 0}, {-3, 0}, {0, 0}},
    };
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(mapper.Cell(r, c).x, expected[r][c].x, 1e-9) << r << "," << c;
            EXPECT_NEAR(mapper.Cell(r, c).y, expected[r][c].y, 1e-9) << r << "," << c;
        }
    }
}

TEST(QuadraticMapper, WithSixteenPointsMatchesEdgeNodesAndKeepsCornersZero) {
    CQuadraticMapper mapper;
    LoadIdentityCorners(mapper);
    LoadInner(mapper, {NearNode(1, 1, 0, 0), NearNode(1, 2, 0, 0), NearNode(2, 1, 0, 0), NearNode(2, 2, 0, 0)});
    LoadEdgesOnNodes(mapper);
    // Index 9 belongs to node (0, 2). Its offset points across the top edge, a direction which the
    // eight-point mapping always fills with zero, so finding 12 in the cell shows that measured
    // edge points are used.
    mapper.mBoardPoints[9] = NearNode(0, 2, 0, 12);  // the second edge point, off its node
    mapper.mNumPoints = 16;
    ASSERT_TRUE(mapper.FinalizeMapping());
    EXPECT_NEAR(mapper.Cell(0, 1).x, 0, 1e-9);
    EXPECT_NEAR(mapper.Cell(0, 2).y, 12, 1e-9);
    EXPECT_EQ(mapper.Cell(1, 0), DCoordData{});
    for (int corner : {0, 3, 12, 15}) EXPECT_EQ(mapper.mGrid[corner], DCoordData{});
}

TEST(QuadraticMapper, FailsANodeWithNoCandidateWithinASixthOfTheHeight) {
    // Threshold 600 / 6 = 100 by |dx| + |dy|, used for both directions.
    const struct {
        int dx, dy;
        // The sums are 99, 101, 100 and 99. The limit itself no longer matches, and one node
        // without a match fails the whole mapping.
        bool matches;
    } cases[] = {{60, 39, true}, {61, 40, false}, {0, 100, false}, {0, 99, true}};
    for (const auto& c : cases) {
        CQuadraticMapper mapper;
        LoadIdentityCorners(mapper);
        // Each inner point sits 200 pixels from every other node, so only its own counts.
        LoadInner(mapper,
                  {NearNode(1, 1, c.dx, c.dy), NearNode(1, 2, 0, 0), NearNode(2, 1, 0, 0), NearNode(2, 2, 0, 0)});
        mapper.mNumPoints = 8;
        EXPECT_EQ(mapper.FinalizeMapping(), c.matches) << c.dx << "," << c.dy;
        EXPECT_EQ(mapper.mValid, c.matches);
        EXPECT_EQ(mapper.mFinalized, c.matches);
    }
}

TEST(QuadraticMapper, ALaterCandidateTakesANodeOnlyWhenCloser) {
    // A tall area (threshold 3000 / 6 = 500) so that one point serves both
    // nodes of row 2. Node (1, 1) stands at (333, 1000): x = 344 is 11 away,
    // 322 as far and 323 closer.
    const SPoint32 corners[4] = {{0, 0}, {0, 3000}, {1000, 0}, {1000, 3000}};
    // At 322 the second point is 11 away like the first, and the tie keeps the earlier one, offset
    // 11. At 323 it is 10 away and takes the node, offset -10.
    const struct {
        SInt32 secondX;
        double expectedDx;
    } cases[] = {{322, 344 - 333}, {323, 323 - 333}};
    for (const auto& c : cases) {
        CQuadraticMapper mapper;
        LoadCorners(mapper, corners, corners);
        // The last point stands 167 from both nodes of row 2, well under 500. A point is not used
        // up by its first match, and without that row 2 would have a node with no candidate.
        LoadInner(mapper, {{344, 1000}, {c.secondX, 1000}, {667, 1000}, {500, 2000}});
        mapper.mNumPoints = 8;
        ASSERT_TRUE(mapper.FinalizeMapping());
        EXPECT_NEAR(mapper.Cell(1, 1).x, c.expectedDx, 1e-9) << c.secondX;
        EXPECT_NEAR(mapper.Cell(1, 2).x, 0, 1e-9);
    }
}

TEST(QuadraticMapper, CorrectsByNinetyFivePercentOfTheOffsetAtANode) {
    CQuadraticMapper mapper;
    LoadIdentityCorners(mapper);
    LoadEdgesOnNodes(mapper);
    LoadInner(mapper, {NearNode(1, 1, 10, -6), NearNode(1, 2, 0, 0), NearNode(2, 1, 0, 0), NearNode(2, 2, 0, 0)});
    mapper.mNumPoints = 16;
    ASSERT_TRUE(mapper.FinalizeMapping());
    // The correction is interpolated through the thirds of the area.
    const DCoordData offset = mapper.Cell(1, 1);
    // The conversion interpolates at exact thirds, while the offset was measured from the whole
    // pixel 333; starting from 333 would miss the node slightly. With the offset (10, -6) the
    // result is x = 333.33 - 9.5 = 323.83 and y = 200 + 5.7 = 205.7.
    double x = 1000.0 / 3, y = NodeY(1);
    mapper.ConvertToScreenCoords(x, y);
    EXPECT_NEAR(x, 1000.0 / 3 - 0.95 * offset.x, 1e-6);
    EXPECT_NEAR(y, NodeY(1) - 0.95 * offset.y, 1e-6);
}

TEST(QuadraticMapper, InterpolatesThroughTheFourNodes) {
    // The x and y values differ at each node, so swapped components or weights show up.
    const DCoordData q[4] = {{1, -1}, {4, 2}, {-3, 5}, {8, 0}};
    const double nodes[4] = {0.0, 1.0 / 3, 2.0 / 3, 1.0};
    for (int i = 0; i < 4; ++i) {
        const DCoordData value = CQuadraticMapper::PolyInterpolate(nodes[i], q[0], q[1], q[2], q[3]);
        // The weights' divisors are rounded decimals, so the nodes are met to about 1e-9.
        EXPECT_NEAR(value.x, q[i].x, 1e-8);
        EXPECT_NEAR(value.y, q[i].y, 1e-8);
    }
}

TEST(PolynomialOrQuadraticMapper, AssignmentCopiesTheKindPointsAndComputedState) {
    CPolynomialOrQuadraticMapper source;
    LoadIdentityCorners(source.mQuadratic);
    LoadEdgesOnNodes(source.mQuadratic);
    LoadInner(source.mQuadratic,
              {NearNode(1, 1, 10, -6), NearNode(1, 2, 0, 0), NearNode(2, 1, 0, 0), NearNode(2, 2, 0, 0)});
    source.mQuadratic.mNumPoints = 16;
    ASSERT_TRUE(source.mQuadratic.FinalizeMapping());

    CPolynomialOrQuadraticMapper target;
    // The target first gets another kind, other corners and a lower count, so each value checked
    // below must really have come from the assignment.
    LoadCorners(target.mQuadratic, kKeystoneBoard, kScreen);
    target.mUsePolynomial = true;
    target = source;
    EXPECT_FALSE(target.mUsePolynomial);
    EXPECT_EQ(target.mQuadratic.mNumPoints, 16);
    EXPECT_TRUE(target.mQuadratic.mFinalized);
    double x = NodeX(1), y = NodeY(1), sx = x, sy = y;
    target.mQuadratic.ConvertToScreenCoords(x, y);
    source.mQuadratic.ConvertToScreenCoords(sx, sy);
    // Compared exactly: the target was never finalized itself and has to convert with the copied
    // matrix and grid.
    EXPECT_EQ(x, sx);
    EXPECT_EQ(y, sy);
}
