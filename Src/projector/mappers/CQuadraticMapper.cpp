/*
 * Refines the projective mapping with measured corrections. FinalizeMapping gets the matrix from
 * the base class, then fills the grid nodes with the gap between a calibration point's projected
 * image and its drawn target. A conversion projects the point, interpolates that gap from the grid
 * and takes most of it off. The grid is not stored, so a loaded mapper must be finalized before it
 * converts.
 */
#include "CQuadraticMapper.h"

#include <cmath>

#include "CStreamData.h"
#include "LStream.h"
#include "MapperRounding.h"

namespace {

// Version 1 kept 88 points per array; only the first 22 were ever used.
constexpr SInt32 kVersion1BlockBytes = 704;
// Only this share of the interpolated correction is applied.
constexpr double kCorrectionShare = 0.95;

}  // namespace

void CQuadraticMapper::StreamSelf(const CStreamData& data) {
    LStream& stream = *data.mStream;
    if (!data.mIsReading) {
        WriteFlag(stream, false);  // the reset byte
        WritePoints(stream, mBoardPoints);
        WritePoints(stream, mScreenPoints);
        WriteFlag(stream, mValid);
        WritePointCount(stream);
        return;
    }
    // Streams before version 3 have no reset byte, so the version is tested first; otherwise the
    // first byte of the board points would be consumed. When the byte is set, nothing after it is
    // read.
    if (data.mVersion >= 3 && ReadFlag(stream)) {
        Initialize();
        return;
    }
    ReadPoints(stream, mBoardPoints);
    if (data.mVersion == 1) {
        // After the 176 bytes of used points, 528 of the 704 remain and must be skipped behind
        // each array, or the next field would be read from the wrong place.
        UInt8 unused[kVersion1BlockBytes - kPointArrayBytes];
        stream.ReadData(unused, sizeof unused);
        ReadPoints(stream, mScreenPoints);
        stream.ReadData(unused, sizeof unused);
        mValid = ReadFlag(stream);
        mNumPoints = ProjectiveMapping::kCornerCount;
        return;
    }
    ReadPoints(stream, mScreenPoints);
    mValid = ReadFlag(stream);
    ReadPointCount(stream);
}

bool CQuadraticMapper::FinalizeMapping() {
    // Measured from the left-top to the right-bottom corner, which takes the screen corners as an
    // upright rectangle. MatchNode needs both extents, so they are set first.
    mGridWidth = double(mScreenPoints[3].h) - mScreenPoints[0].h;
    mGridHeight = double(mScreenPoints[3].v) - mScreenPoints[0].v;
    for (DCoordData& cell : mGrid) cell = {};

    if (!CProjectorMapperLinear::FinalizeMapping()) return false;
    if (mNumPoints == 4) return true;
    // The base class has set the flag for the matrix alone. It stays clear until the grid is
    // filled, so a node without a match does not leave the mapper marked as finalized.
    mFinalized = false;

    for (int row = 1; row <= 2; ++row) {
        for (int column = 1; column <= 2; ++column) {
            if (!MatchNode(row, column, 4, 7)) return false;
        }
    }
    // Eight pairs are the corners and the four inner points, with none measured on the edges. The
    // component across each edge stays zero there, as do the corner cells, since the matrix
    // already takes the corners to their screen points.
    if (mNumPoints == 8) {
        // Edge cells take the component along their edge from the inner neighbour.
        Cell(0, 1).x = Cell(1, 1).x;
        Cell(0, 2).x = Cell(1, 2).x;
        Cell(1, 0).y = Cell(1, 1).y;
        Cell(1, 3).y = Cell(1, 2).y;
        Cell(2, 0).y = Cell(2, 1).y;
        Cell(2, 3).y = Cell(2, 2).y;
        Cell(3, 1).x = Cell(2, 1).x;
        Cell(3, 2).x = Cell(2, 2).x;
    } else {
        static constexpr int kEdgeNodes[8][2] = {{0, 1}, {0, 2}, {1, 0}, {1, 3}, {2, 0}, {2, 3}, {3, 1}, {3, 2}};
        for (const auto& node : kEdgeNodes) {
            if (!MatchNode(node[0], node[1], 8, 15)) return false;
        }
    }
    mFinalized = true;
    return true;
}

// Takes the candidate whose projected image is nearest the node by |x| + |y|, so the candidates
// may come in any order within their range. The limit is half the spacing of the rows: a height of
// 768 gives 128, and a distance of exactly 128 is refused. A height below 6 gives no positive
// limit, so nothing matches.
bool CQuadraticMapper::MatchNode(int row, int column, int firstCandidate, int lastCandidate) {
    // The height sets the threshold in both directions.
    double best = std::trunc(mGridHeight / 6);
    bool matched = false;
    for (int i = firstCandidate; i <= lastCandidate; ++i) {
        const DCoordData offset = GeneratePointOffset(mBoardPoints[i], column, row);
        const double distance = std::fabs(offset.x) + std::fabs(offset.y);
        if (distance < best) {
            Cell(row, column) = offset;
            // A later candidate must beat the whole-pixel part of this one.
            best = std::trunc(distance);
            matched = true;
        }
    }
    if (!matched) mValid = false;
    return matched;
}

// An extent of 1024 gives 0, 341, 683 and 1024. Subtracting the truncated third keeps both inner
// nodes equally far from their edges, where doubling it would give 682.
double CQuadraticMapper::DrawnNode(int index, double extent) {
    const double third = std::trunc(extent / 3);
    switch (index) {
        case 0:
            return 0;
        case 1:
            return third;
        case 2:
            return extent - third;
        default:
            return extent;
    }
}

// The offset is positive when the image lies right of or below the target, which is why
// PolyFieldInterpolate subtracts it.
DCoordData CQuadraticMapper::GeneratePointOffset(const SPoint32& boardPoint, int column, int row) const {
    // The projective mapping alone, rounded as the integer conversion rounds.
    double x = boardPoint.h, y = boardPoint.v;
    ProjectiveMapping::Apply(mMatrix, x, y);
    const double sx = MapperRounding::ToPixel(x);
    const double sy = MapperRounding::ToPixel(y);
    return {(sx - mScreenPoints[0].h) - DrawnNode(column, mGridWidth),
            (sy - mScreenPoints[0].v) - DrawnNode(row, mGridHeight)};
}

DCoordData CQuadraticMapper::PolyInterpolate(double t, const DCoordData& q0, const DCoordData& q1, const DCoordData& q2,
                                             const DCoordData& q3) {
    // The divisors are these decimal values, not the exact 2/9 and 2/27.
    const double third = 1.0 / 3;
    const double twoThirds = 2.0 / 3;
    // Each weight is 1 at its own node and 0 at the other three. Halfway, at t = 0.5, they are
    // about -0.0625, 0.5625, 0.5625 and -0.0625, which add up to 1.
    const double w0 = (t - third) * (t - twoThirds) * (t - 1) / -0.2222222222;
    const double w1 = t * (t - twoThirds) * (t - 1) / 0.074074074;
    const double w2 = t * (t - third) * (t - 1) / -0.074074074;
    const double w3 = t * (t - third) * (t - twoThirds) / 0.2222222222;
    return {w0 * q0.x + w1 * q1.x + w2 * q2.x + w3 * q3.x, w0 * q0.y + w1 * q1.y + w2 * q2.y + w3 * q3.y};
}

void CQuadraticMapper::PolyFieldInterpolate(double& x, double& y) const {
    ProjectiveMapping::Apply(mMatrix, x, y);
    // Not clamped: outside the calibrated area the grid extrapolates.
    const double u = (x - mScreenPoints[0].h) / mGridWidth;
    const double v = (y - mScreenPoints[0].v) / mGridHeight;
    DCoordData rows[kGridSize];
    for (int r = 0; r < kGridSize; ++r) {
        // Each row is reduced to its value at u, and the four results then serve as the nodes of
        // one interpolation down the column at v.
        rows[r] = PolyInterpolate(u, Cell(r, 0), Cell(r, 1), Cell(r, 2), Cell(r, 3));
    }
    const DCoordData correction = PolyInterpolate(v, rows[0], rows[1], rows[2], rows[3]);
    // An area of no width or height gives no correction rather than a non-finite one.
    if (!std::isfinite(correction.x) || !std::isfinite(correction.y)) return;
    // An interpolated offset of 4 pixels moves the result back by 3.8.
    x -= kCorrectionShare * correction.x;
    y -= kCorrectionShare * correction.y;
}

void CQuadraticMapper::ConvertToScreenCoords(double& x, double& y) const { PolyFieldInterpolate(x, y); }
