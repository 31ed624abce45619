/*
 * Finds where hand-drawn calibration strokes cross and puts four such points into corner order.
 * Crossing searches all sample pairs for the nearest two, lays a line through the neighbours of
 * each with SlopeAndIntercept, and intersects the lines. Nothing is kept between calls.
 */
#include "StrokeCrossing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "MapperRounding.h"

namespace {

constexpr double kVerticalSlope = 1e10;
// Farther apart than any two samples on a board.
constexpr double kNoDistance = 15000.0;

struct SLine {
    double slope = 0.0;
    double intercept = 0.0;
};

// The line through the neighbours of sample i on its stroke.
SLine LineAt(const std::vector<CPenPosition>& stroke, std::size_t i) {
    // At either end of the stroke the sample stands in for its missing neighbour. A stroke of one
    // sample gives the same point twice, which SlopeAndIntercept treats as a vertical line.
    const CPenPosition& before = stroke[i == 0 ? 0 : i - 1];
    const CPenPosition& after = stroke[std::min(i + 1, stroke.size() - 1)];
    SLine line;
    SlopeAndIntercept(before.mX, before.mY, after.mX, after.mY, line.slope, line.intercept);
    return line;
}

}  // namespace

double CalcDistance(const CPenPosition& a, const CPenPosition& b, const CBoardMetrics* metrics) {
    double dx = std::abs(double(a.mX) - double(b.mX));
    double dy = std::abs(double(a.mY) - double(b.mY));
    // Each axis is scaled on its own before the squares are summed, since units per inch may
    // differ between them.
    if (metrics != nullptr) {
        dx /= metrics->mUnitsPerInchH;
        dy /= metrics->mUnitsPerInchV;
    }
    return double(std::sqrt(float(dx * dx + dy * dy)));
}

void SlopeAndIntercept(int x1, int y1, int x2, int y2, double& slope, double& intercept) {
    if (x1 == x2) {
        slope = kVerticalSlope;
        intercept = y1 - kVerticalSlope * x1;
        return;
    }
    slope = double(y2 - y1) / double(x2 - x1);
    intercept = y1 - slope * x1;
}

bool Compare_Points_LexOrder(const SPoint32& a, const SPoint32& b) {
    // The differences are taken in double, where they cannot overflow as integer ones could.
    const double dv = double(a.v) - double(b.v);
    const double dh = double(a.h) - double(b.h);
    return std::abs(dv) > std::abs(dh) ? dv < 0 : dh < 0;
}

SPoint32 StrokeCrossing::Crossing(const std::vector<CPenPosition>& first, const std::vector<CPenPosition>& second) {
    if (first.empty() || second.empty()) return {0, 0};
    std::size_t i = 0, j = 0;
    double nearest = kNoDistance;
    for (std::size_t a = 0; a < first.size(); ++a) {
        for (std::size_t b = 0; b < second.size(); ++b) {
            const double distance = CalcDistance(first[a], second[b], nullptr);
            // The strict comparison keeps the earliest of equally near pairs. If none is nearer
            // than kNoDistance, both indexes stay 0 and the first samples are used.
            if (distance < nearest) {
                nearest = distance;
                i = a;
                j = b;
            }
        }
    }
    const SLine one = LineAt(first, i);
    const SLine two = LineAt(second, j);
    if (one.slope == two.slope) {
        return {MapperRounding::ToPixel((double(first[i].mX) + second[j].mX) / 2),
                MapperRounding::ToPixel((double(first[i].mY) + second[j].mY) / 2)};
    }
    // Lines y = x and y = -x + 10 give x = (10 - 0) / (1 + 1) = 5, and then y = 5.
    const double x = (two.intercept - one.intercept) / (one.slope - two.slope);
    const double y = one.slope * x + one.intercept;
    return {MapperRounding::ToPixel(x), MapperRounding::ToPixel(y)};
}

std::array<SPoint32, 4> StrokeCrossing::CornersOf(std::array<SPoint32, 4> crossings) {
    std::sort(crossings.begin(), crossings.end(), Compare_Points_LexOrder);
    // The left-top corner sorts first and the right-bottom one last; the two
    // between lie on the other diagonal, where the axes disagree and the
    // picture's shape decides which comes first. The right-top one goes first.
    if (crossings[1].h < crossings[2].h) std::swap(crossings[1], crossings[2]);
    // For (h, v) corners (10, 10), (110, 10), (10, 90) and (110, 90), the sort puts (10, 90)
    // second because h differs more than v; the swap brings (110, 10) there, and this order then
    // returns left-top, left-bottom, right-top, right-bottom.
    return {crossings[0], crossings[2], crossings[1], crossings[3]};
}
