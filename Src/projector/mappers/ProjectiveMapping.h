// The projective (perspective) map fixed by four corner pairs, shared by the
// mappers that start from the corners of the calibrated area.
#pragma once

#include <array>

#include "ToolboxTypes.h"

namespace ProjectiveMapping {

// Row by row: x' = (m0 x + m1 y + m2) / D, y' = (m3 x + m4 y + m5) / D, D = m6 x + m7 y + m8.
using Matrix = std::array<double, 9>;

// Corners come in the order left-top, left-bottom, right-top, right-bottom.
constexpr int kCornerCount = 4;

// A projective map through four points exists only when no three of them lie
// on one line (which covers two equal points). Exact on integer coordinates.
bool CornersInGeneralPosition(const SPoint32 corners[kCornerCount]);

// The matrix taking each board corner onto its screen corner; false, with the
// matrix zeroed, when either set of corners admits no projective map.
bool FromCorners(const SPoint32 board[kCornerCount], const SPoint32 screen[kCornerCount], Matrix& matrix);

// The projective map that takes the points `from` most nearly onto `to`, in the least-squares sense after each set
// is moved to its centroid and scaled to a spread of one; false with fewer than four pairs or when they fix no
// map (all on one line).
bool FitToPairs(const SPoint32* from, const SPoint32* to, int count, Matrix& matrix);

inline void Apply(const Matrix& m, double& x, double& y) {
    const double d = m[6] * x + m[7] * y + m[8];
    const double sx = (m[0] * x + m[1] * y + m[2]) / d;
    const double sy = (m[3] * x + m[4] * y + m[5]) / d;
    x = sx;
    y = sy;
}

}  // namespace ProjectiveMapping
