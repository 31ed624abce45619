#include "ProjectiveMapping.h"

#include <algorithm>
#include <cmath>

namespace ProjectiveMapping {

namespace {

// Each difference of two 32-bit coordinates takes 33 bits, so their products
// take 66: the exact test for collinearity needs 128-bit arithmetic.
__extension__ using SInt128 = __int128;

// Twice the signed area of the triangle a, b, c; zero when they are collinear.
SInt128 Cross(const SPoint32& a, const SPoint32& b, const SPoint32& c) {
    return SInt128(SInt64(b.h) - a.h) * (SInt64(c.v) - a.v) - SInt128(SInt64(b.v) - a.v) * (SInt64(c.h) - a.h);
}

// The map of the unit square onto the four corners, with (u, v) = (0, 0) at
// the left-top corner, u growing rightward and v downward, as a column-vector
// matrix (x, y, w) = A (u, v, 1).
Matrix SquareToCorners(const SPoint32 corners[kCornerCount]) {
    // Around the square: left-top, right-top, right-bottom, left-bottom.
    const double x0 = corners[0].h, y0 = corners[0].v;
    const double x1 = corners[2].h, y1 = corners[2].v;
    const double x2 = corners[3].h, y2 = corners[3].v;
    const double x3 = corners[1].h, y3 = corners[1].v;
    const double sx = x0 - x1 + x2 - x3;
    const double sy = y0 - y1 + y2 - y3;
    const double dx1 = x1 - x2, dx2 = x3 - x2;
    const double dy1 = y1 - y2, dy2 = y3 - y2;
    const double del = dx1 * dy2 - dx2 * dy1;
    const double g = (sx * dy2 - dx2 * sy) / del;
    const double h = (dx1 * sy - sx * dy1) / del;
    return {x1 - x0 + g * x1,
            x3 - x0 + h * x3,
            x0,  //
            y1 - y0 + g * y1,
            y3 - y0 + h * y3,
            y0,  //
            g,
            h,
            1.0};
}

// The adjugate stands in for the inverse: a projective matrix keeps its
// meaning under any non-zero scale.
Matrix Adjugate(const Matrix& a) {
    return {a[4] * a[8] - a[5] * a[7], a[2] * a[7] - a[1] * a[8], a[1] * a[5] - a[2] * a[4],
            a[5] * a[6] - a[3] * a[8], a[0] * a[8] - a[2] * a[6], a[2] * a[3] - a[0] * a[5],
            a[3] * a[7] - a[4] * a[6], a[1] * a[6] - a[0] * a[7], a[0] * a[4] - a[1] * a[3]};
}

Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix product{};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k) sum += a[3 * r + k] * b[3 * k + c];
            product[3 * r + c] = sum;
        }
    }
    return product;
}

}  // namespace

bool CornersInGeneralPosition(const SPoint32 c[kCornerCount]) {
    return Cross(c[0], c[1], c[2]) != 0 && Cross(c[0], c[1], c[3]) != 0 && Cross(c[0], c[2], c[3]) != 0 &&
           Cross(c[1], c[2], c[3]) != 0;
}

bool FromCorners(const SPoint32 board[kCornerCount], const SPoint32 screen[kCornerCount], Matrix& matrix) {
    matrix = {};
    if (!CornersInGeneralPosition(board) || !CornersInGeneralPosition(screen)) return false;
    const Matrix result = Multiply(SquareToCorners(screen), Adjugate(SquareToCorners(board)));
    if (!std::all_of(result.begin(), result.end(), [](double v) { return std::isfinite(v); })) return false;
    matrix = result;
    return true;
}

}  // namespace ProjectiveMapping
