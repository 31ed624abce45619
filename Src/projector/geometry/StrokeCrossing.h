// The geometry of calibration by crossed strokes: distances between pen
// samples, the line through two points, where two strokes cross, and the
// order in which the four crossings pair with the screen's corners.
#pragma once

#include <array>
#include <vector>

#include "CBoardMetrics.h"
#include "CPenPosition.h"
#include "ToolboxTypes.h"

// The distance between two samples: in board units without metrics, in inches with them.
double CalcDistance(const CPenPosition& a, const CPenPosition& b, const CBoardMetrics* metrics);

// The line through (x1, y1) and (x2, y2) as y = slope x + intercept; a
// vertical line gets the slope 1e10, so that it still crosses others at a
// finite point.
void SlopeAndIntercept(int x1, int y1, int x2, int y2, double& slope, double& intercept);

// Orders points by the axis on which they differ most: a comes first when
// that difference is negative. The vertical axis decides only when its
// difference is strictly the larger.
bool Compare_Points_LexOrder(const SPoint32& a, const SPoint32& b);

namespace StrokeCrossing {

// Where two strokes cross: at their two nearest samples, the line from each
// one's neighbours on its own stroke is laid, and the lines' crossing is
// taken, rounded to whole board units. Parallel lines cross midway between
// the two samples. An empty stroke crosses nothing: {0, 0}.
SPoint32 Crossing(const std::vector<CPenPosition>& first, const std::vector<CPenPosition>& second);

// Four crossings in the mappers' corner order: left-top, left-bottom,
// right-top, right-bottom.
std::array<SPoint32, 4> CornersOf(std::array<SPoint32, 4> crossings);

}  // namespace StrokeCrossing
