/*
 * Fits screen positions as a weighted sum of basis functions of board positions by solving the
 * normal equations. The caller fills the points and sets both counts, then calls MakeMatrix and,
 * if it reports success, FitData; Trans evaluates the result. All of them share the public fields,
 * so points and term count must stay the same between the two fitting steps.
 */
#include "CFit.h"

#include <algorithm>

namespace {

// Each function is purely horizontal or purely vertical, so the fit is in
// effect one fit for screen x and one for screen y. Functions 14 to 19 stay
// in the table but no fit uses more than 14 terms.
AFloatPoint f0(const AFloatPoint&) { return {1.0, 0.0}; }
AFloatPoint f1(const AFloatPoint&) { return {0.0, 1.0}; }
AFloatPoint f2(const AFloatPoint& p) { return {p.mH, 0.0}; }
AFloatPoint f3(const AFloatPoint& p) { return {0.0, p.mV}; }
AFloatPoint f4(const AFloatPoint& p) { return {p.mV, 0.0}; }
AFloatPoint f5(const AFloatPoint& p) { return {0.0, p.mH}; }
AFloatPoint f6(const AFloatPoint& p) { return {p.mH * p.mV, 0.0}; }
AFloatPoint f7(const AFloatPoint& p) { return {0.0, p.mH * p.mV}; }
// Eight terms end just before this one and give each axis a constant, h, v and h * v. Ten terms
// add each axis's own square, and fourteen add its cube and one mixed cubic.
AFloatPoint f8(const AFloatPoint& p) { return {p.mH * p.mH, 0.0}; }
AFloatPoint f9(const AFloatPoint& p) { return {0.0, p.mV * p.mV}; }
AFloatPoint f10(const AFloatPoint& p) { return {p.mH * p.mH * p.mH, 0.0}; }
AFloatPoint f11(const AFloatPoint& p) { return {0.0, p.mV * p.mV * p.mV}; }
AFloatPoint f12(const AFloatPoint& p) { return {p.mH * p.mV * p.mV, 0.0}; }
AFloatPoint f13(const AFloatPoint& p) { return {0.0, p.mH * p.mH * p.mV}; }
// Repeats f12, as f15 repeats f13, f18 repeats f10 and f19 repeats f11. A fit holding both of such
// a pair would have two equal rows in its normal matrix and thus no inverse.
AFloatPoint f14(const AFloatPoint& p) { return {p.mH * p.mV * p.mV, 0.0}; }
AFloatPoint f15(const AFloatPoint& p) { return {0.0, p.mH * p.mH * p.mV}; }
AFloatPoint f16(const AFloatPoint& p) { return {p.mH * p.mH * p.mH * p.mV * p.mV, 0.0}; }
AFloatPoint f17(const AFloatPoint& p) { return {0.0, p.mH * p.mH * p.mV * p.mV * p.mV}; }
AFloatPoint f18(const AFloatPoint& p) { return {p.mH * p.mH * p.mH, 0.0}; }
AFloatPoint f19(const AFloatPoint& p) { return {0.0, p.mV * p.mV * p.mV}; }

}  // namespace

// The nine zero coefficients match the default term count, so Trans answers (0, 0) until a fit is
// made.
CFit::CFit()
    : mCoefficients(9), mBasis{f0,  f1,  f2,  f3,  f4,  f5,  f6,  f7,  f8,  f9,
                               f10, f11, f12, f13, f14, f15, f16, f17, f18, f19} {}

// The count is a public field, so it is clamped here to keep the loops inside the point arrays.
int CFit::PointCount() const { return std::clamp(mNumPoints, 0, kMaxPoints); }

int CFit::MakeMatrix() {
    const int terms = std::clamp(mNumTerms, 0, kBasisCount);
    AMatrix normal(terms);
    for (int r = 0; r < terms; ++r) {
        for (int c = 0; c < terms; ++c) {
            double sum = 0.0;
            // Dot products of a horizontal and a vertical function are zero, which is what keeps
            // the two axes apart in one matrix.
            for (int i = 0; i < PointCount(); ++i) sum += mBasis[c](mBoardPoints[i]) * mBasis[r](mBoardPoints[i]);
            normal(r, c) = sum;
        }
    }
    int status = kInvertOK;
    // The result is stored even when the inversion fails, so only the returned status tells
    // whether FitData may use it.
    mInverse = invert(normal, &status);
    return status;
}

int CFit::FitData() {
    const int terms = std::clamp(mNumTerms, 0, kBasisCount);
    AVector b(terms);
    for (int r = 0; r < terms; ++r) {
        double sum = 0.0;
        // The dot product picks screen h for horizontal functions and screen v for vertical ones.
        for (int i = 0; i < PointCount(); ++i) sum += mBasis[r](mBoardPoints[i]) * mScreenPoints[i];
        b[r] = sum;
    }
    mCoefficients = mInverse * b;
    return 0;
}

void CFit::Trans(double x, double y, double& sx, double& sy) const {
    const AFloatPoint p(x, y);
    // The smallest of the three limits keeps the loop within both the table and the coefficients,
    // even if mNumTerms was changed after the fit.
    const int terms = std::min({mNumTerms, kBasisCount, mCoefficients.size()});
    sx = 0.0;
    sy = 0.0;
    for (int k = 0; k < terms; ++k) {
        const AFloatPoint term = mBasis[std::size_t(k)](p);
        sx += mCoefficients[k] * term.mH;
        sy += mCoefficients[k] * term.mV;
    }
}

void CFit::SetRect(double a, double b) {
    const AFloatPoint pattern[] = {{-a, b},        {a, b},           {a, -b},        {-a, -b}, {0, 0},
                                   {-a, 0},        {a, 0},           {0, b},         {0, -b},  {-a / 2, b / 2},
                                   {a / 2, b / 2}, {-a / 2, -b / 2}, {a / 2, -b / 2}};
    mNumPoints = 13;
    for (int i = 0; i < 13; ++i) {
        // The shift moves the pattern's lowest corner to the origin before scaling: with a = 200,
        // h runs from 0 through 1 at the centre to 2. Only board points are set; the screen points
        // keep their values.
        mBoardPoints[i] = AFloatPoint((pattern[i].mH + a) * 0.005, (pattern[i].mV + b) * 0.005);
    }
}
