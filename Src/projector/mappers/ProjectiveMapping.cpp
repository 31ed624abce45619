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

// Moves a set of points to its centroid and scales it to a mean distance of the square root of 2 from there, which
// keeps the fit's equations well conditioned whatever the coordinates' size.
struct SNormalization {
    double cx = 0, cy = 0, scale = 1;
    Matrix Forward() const { return {scale, 0, -scale * cx, 0, scale, -scale * cy, 0, 0, 1}; }
    Matrix Backward() const { return {1 / scale, 0, cx, 0, 1 / scale, cy, 0, 0, 1}; }
};

SNormalization Normalize(const SPoint32* points, int count) {
    SNormalization n;
    for (int i = 0; i < count; ++i) {
        n.cx += points[i].h;
        n.cy += points[i].v;
    }
    n.cx /= count;
    n.cy /= count;
    double spread = 0;
    for (int i = 0; i < count; ++i) spread += std::hypot(points[i].h - n.cx, points[i].v - n.cy);
    spread /= count;
    if (spread > 0) n.scale = std::sqrt(2.0) / spread;
    return n;
}

// Solves a x = b for 8 unknowns by elimination with partial pivoting; false when a is singular.
bool Solve(std::array<double, 64>& a, std::array<double, 8>& b) {
    constexpr int n = 8;
    for (int k = 0; k < n; ++k) {
        int pivot = k;
        for (int r = k + 1; r < n; ++r) {
            if (std::fabs(a[8 * r + k]) > std::fabs(a[8 * pivot + k])) pivot = r;
        }
        if (!(std::fabs(a[8 * pivot + k]) > 1e-12)) return false;
        if (pivot != k) {
            for (int c = 0; c < n; ++c) std::swap(a[8 * k + c], a[8 * pivot + c]);
            std::swap(b[k], b[pivot]);
        }
        for (int r = k + 1; r < n; ++r) {
            const double f = a[8 * r + k] / a[8 * k + k];
            for (int c = k; c < n; ++c) a[8 * r + c] -= f * a[8 * k + c];
            b[r] -= f * b[k];
        }
    }
    for (int k = n - 1; k >= 0; --k) {
        double sum = b[k];
        for (int c = k + 1; c < n; ++c) sum -= a[8 * k + c] * b[c];
        b[k] = sum / a[8 * k + k];
    }
    return true;
}

}  // namespace

bool FitToPairs(const SPoint32* from, const SPoint32* to, int count, Matrix& matrix) {
    if (count < kCornerCount) return false;
    const SNormalization nf = Normalize(from, count), nt = Normalize(to, count);
    // Two equations a pair in the eight unknowns of a matrix whose last element is 1, summed as normal equations.
    std::array<double, 64> normal{};
    std::array<double, 8> right{};
    for (int i = 0; i < count; ++i) {
        const double x = (from[i].h - nf.cx) * nf.scale, y = (from[i].v - nf.cy) * nf.scale;
        const double u = (to[i].h - nt.cx) * nt.scale, v = (to[i].v - nt.cy) * nt.scale;
        const double rows[2][8] = {{x, y, 1, 0, 0, 0, -u * x, -u * y}, {0, 0, 0, x, y, 1, -v * x, -v * y}};
        const double values[2] = {u, v};
        for (int e = 0; e < 2; ++e) {
            for (int r = 0; r < 8; ++r) {
                for (int c = 0; c < 8; ++c) normal[8 * r + c] += rows[e][r] * rows[e][c];
                right[r] += rows[e][r] * values[e];
            }
        }
    }
    if (!Solve(normal, right)) return false;
    const Matrix fitted{right[0], right[1], right[2], right[3], right[4], right[5], right[6], right[7], 1};
    const Matrix result = Multiply(Multiply(nt.Backward(), fitted), nf.Forward());
    if (!std::all_of(result.begin(), result.end(), [](double value) { return std::isfinite(value); })) return false;
    matrix = result;
    return true;
}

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
