// The projective mapping plus a 4 x 4 correction grid at thirds of the
// calibrated area, filled from 8 or 16 calibration points and applied by
// cubic interpolation; with 4 points it is the projective mapping alone.
// Each node's correction is measured from where the calibration drew its
// target: a third of the area in from each edge, in whole pixels.
#pragma once

#include "CProjectorMapperLinear.h"

// An offset in pixels.
struct DCoordData {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const DCoordData&, const DCoordData&) = default;
};

class CQuadraticMapper : public CProjectorMapperLinear {
public:
    static constexpr int kGridSize = 4;

    CQuadraticMapper() = default;
    CQuadraticMapper(const CQuadraticMapper&) = default;
    CQuadraticMapper& operator=(const CQuadraticMapper&) = default;

    void StreamSelf(const CStreamData& data) override;

    // Rebuilds the grid on every call. False, with the mapper no longer valid,
    // when the corners give no projective mapping or a grid node finds no
    // calibration point near enough.
    bool FinalizeMapping() override;

    using CProjectorMapperLinear::ConvertToScreenCoords;
    void ConvertToScreenCoords(double& x, double& y) const override;

    // Cubic Lagrange interpolation through nodes at 0, 1/3, 2/3 and 1.
    static DCoordData PolyInterpolate(double t, const DCoordData& q0, const DCoordData& q1, const DCoordData& q2,
                                      const DCoordData& q3);
    // The offset of a board point's projective image from grid node (row, column).
    DCoordData GeneratePointOffset(const SPoint32& boardPoint, int column, int row) const;
    // Node 0 to 3 along an extent of the calibrated area, from its start, where the target is drawn: 0, a third
    // in whole pixels, the extent less that, the whole extent.
    static double DrawnNode(int index, double extent);
    // The corrected mapping on doubles.
    void PolyFieldInterpolate(double& x, double& y) const;

    DCoordData& Cell(int row, int column) { return mGrid[kGridSize * row + column]; }
    const DCoordData& Cell(int row, int column) const { return mGrid[kGridSize * row + column]; }

    // Cell (row r, column c) is element 4r + c; rows count downward.
    DCoordData mGrid[kGridSize * kGridSize] = {};
    double mGridWidth = 0.0;
    double mGridHeight = 0.0;

private:
    bool MatchNode(int row, int column, int firstCandidate, int lastCandidate);
};
