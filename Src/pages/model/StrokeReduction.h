// Integer geometry that keeps straight, slow strokes short: the test whether a
// middle point may be dropped from a path, a range form of it, a polyline
// resampler built on both, and integer square roots. All in board units.
#pragma once

#include <vector>

#include "ToolboxTypes.h"

struct CPoint {
    SInt32 x = 0;
    SInt32 y = 0;
    friend bool operator==(const CPoint&, const CPoint&) = default;
};

// Whether b may be dropped from the path a -> b -> c: a and c closer than
// maxLength, the turn at b within about 5 degrees, and b less than tolerance
// units from the line a-c (or b repeats a or c).
bool TestCollinear(const CPoint& a, const CPoint& b, const CPoint& c, int tolerance, int maxLength);

// Whether points[start] .. points[end - 1] form one straight piece.
bool TestCollinear(const std::vector<CPoint>& points, int end, int start, int tolerance, int maxLength);

// Resamples a polyline so no segment is longer than maxLength, drops points
// closer than minDistance and removes the interior points of straight runs.
void GenerateReducedPoints(const std::vector<CPoint>& input, std::vector<CPoint>& output, int minDistance,
                           int tolerance, int maxLength);

// Square root rounded to the nearest integer.
unsigned long lsqrt(unsigned long x);

// 1 for any non-zero x, else 0.
unsigned long long qsqrt(unsigned long long x);
