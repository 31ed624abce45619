// The least-squares fitter of the polynomial mapper: sample points, a table of
// basis functions, the inverse of the normal matrix and the coefficients.
#pragma once

#include <array>

#include "AMatrix.h"

class CFit {
public:
    static constexpr int kMaxPoints = 40;
    static constexpr int kBasisCount = 20;
    using BasisFunction = AFloatPoint (*)(const AFloatPoint&);

    CFit();
    CFit(const CFit&) = default;
    CFit& operator=(const CFit&) = default;
    virtual ~CFit() = default;

    // Builds the normal matrix of the points and keeps its inverse; the status of invert.
    int MakeMatrix();
    // The coefficients from the inverse and the points; answers 0.
    int FitData();
    // Evaluates the fitted polynomial at (x, y). Allocates nothing.
    void Trans(double x, double y, double& sx, double& sy) const;
    // A 13-point test pattern around (a, b).
    void SetRect(double a, double b);

    int mNumPoints = 13;
    int mNumTerms = 9;
    AFloatPoint mBoardPoints[kMaxPoints];
    AFloatPoint mScreenPoints[kMaxPoints];
    AVector mCoefficients;
    std::array<BasisFunction, kBasisCount> mBasis;
    AMatrix mInverse;

private:
    int PointCount() const;
};
