/*
 * Bends touch positions by two cubics, one per axis, and fits those cubics to measured points.
 * Adjust works in coordinates from -1 to 1, corrects y first and feeds the corrected y into the x
 * correction. The Calc functions write straight into the coefficients Adjust reads, so a fit takes
 * effect with the next sample.
 */
#include "CSheetLinAdj.h"

#include <cmath>

#include "MyMatrix.h"

void CSheetLinAdj::Adjust(double x, double y, double& outX, double& outY) const {
    // Maps 0 to the extent onto -1 to 1: with a width of 16384, x = 12288 gives u = 0.5.
    double u = 2.0 * x / mWidth - 1.0;
    double v = 2.0 * y / mHeight - 1.0;

    double fy = mY[0] + mY[1] * u + mY[2] * u * u + mY[3] * u * u * u;
    // The factor 1 - v * v is 0 at both edges and 1 in the middle. With mY[0] = 0.01 and the other
    // terms 0, v = 0 becomes -0.01, which moves y by -81.92 on a height of 16384.
    double v1 = v - fy * (1.0 - v * v);

    // Takes the corrected v1, not v, so the two axes cannot be swapped without changing the
    // result.
    double fx = mX[0] + mX[1] * v1 + mX[2] * v1 * v1 + mX[3] * v1 * v1 * v1;
    double u1 = u - fx * (1.0 - u * u);

    double p = (u1 + 1.0) * 0.5;
    double q = (v1 + 1.0) * 0.5;
    const double p1 = p;
    if (mCornerCorrectionOn) {
        // Each corner in turn, mirroring the sheet so that the corner being
        // corrected lies at p = q = 0; p ends in its own orientation again.
        CornerCorrect(kLowerLeftUpperRight, true, p, q);
        p = 1.0 - p;
        CornerCorrect(kUpperLeftLowerRight, true, p, q);
        q = 1.0 - q;
        CornerCorrect(kLowerLeftUpperRight, true, p, q);
        p = 1.0 - p;
        CornerCorrect(kUpperLeftLowerRight, true, p, q);
    }
    // The corrections are added to the raw position rather than the position
    // rebuilt from its normalised form, so that a point no correction moves
    // comes back exactly (the caller truncates: 122.99999 would become 122).
    outX = x + mWidth * 0.5 * (u1 - u) + mWidth * (p - p1);
    // Leaves q out: the corner step moves only p, and q ends mirrored after its single flip.
    outY = y + mHeight * 0.5 * (v1 - v);
}

// The shift fades as a Gaussian with the distance from the centre and exponentially along q. At p
// = q = 0 the first corner set gives its full 0.014, about 229 units on a width of 16384.
void CSheetLinAdj::CornerCorrect(const SCorner& c, bool on, double& p, double q) {
    if (!on || c.amplitude == 0.0) return;
    double d = p - c.centre;
    p -= c.amplitude * std::exp(-c.k1 * d * d) * std::exp(-c.k3 * q * std::exp(-c.k2 * p));
}

void CSheetLinAdj::CornerCorrect(double& p, double& q) const { CornerCorrect(mCorner, mCornerCorrectionOn, p, q); }

void CSheetLinAdj::SetForLL() { mCorner = kLowerLeftUpperRight; }
void CSheetLinAdj::SetForUR() { mCorner = kLowerLeftUpperRight; }
void CSheetLinAdj::SetForUL() { mCorner = kUpperLeftLowerRight; }
void CSheetLinAdj::SetForLR() { mCorner = kUpperLeftLowerRight; }

void CSheetLinAdj::WriteXCoeffs(const double* c) {
    for (int k = 0; k < 4; ++k) mX[k] = c[k];
}
void CSheetLinAdj::WriteYCoeffs(const double* c) {
    for (int k = 0; k < 4; ++k) mY[k] = c[k];
}
void CSheetLinAdj::ReadXCoeffs(double* c) const {
    for (int k = 0; k < 4; ++k) c[k] = mX[k];
}
void CSheetLinAdj::ReadYCoeffs(double* c) const {
    for (int k = 0; k < 4; ++k) c[k] = mY[k];
}

bool CSheetLinAdj::SetCornerCorrectionOn(bool on) {
    bool previous = mCornerCorrectionOn;
    mCornerCorrectionOn = on;
    return previous;
}

void CSheetLinAdj::SetXParams(SInt8 first, SInt8 second) {
    mParams[2] = first;
    mParams[0] = second;
}

void CSheetLinAdj::SetYParams(SInt8 first, SInt8 second) {
    mParams[3] = first;
    mParams[1] = second;
}

int CSheetLinAdj::CalcX3rdOrder(double* points) { return Calc3rdOrder(points, mX, mWidth); }
int CSheetLinAdj::CalcY3rdOrder(double* points) { return Calc3rdOrder(points, mY, mHeight); }

// Normalises the caller's array in place, so the points are changed on return. The extent must not
// be 0.
int CSheetLinAdj::Calc3rdOrder(double* pts, double* out, double extent) {
    for (int i = 0; i < 8; ++i) pts[i] = 2.0 * pts[i] / extent - 1.0;
    // Entries 4 and 6 form the reference; 5 and 7 are scaled but take no part in the fit.
    double mean = (pts[4] + pts[6]) * 0.5;
    for (int i = 0; i < 4; ++i) pts[i] -= mean;

    double t[4];
    // Places the four samples evenly at about -1, -0.333, 0.333 and 1.
    for (int k = 0; k < 4; ++k) t[k] = k * 0.66667 - 1.0;
    // Builds the normal equations of a least-squares cubic. With four distinct places and four
    // coefficients, the curve passes through the samples, apart from rounding.
    MyMatrix normal(4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) sum += std::pow(t[k], r + c);
            normal.set(r, c, sum);
        }
    int status = 0;
    MyMatrix fit = invert(normal, &status);
    MyVector b(4);
    for (int j = 0; j < 4; ++j) {
        double sum = 0.0;
        for (int k = 0; k < 4; ++k) sum += std::pow(t[k], j) * pts[k];
        b.set(j, sum);
    }
    MyVector coefficients = fit * b;
    for (int j = 0; j < 4; ++j) out[j] = coefficients.val(j);
    return 0;
}
