#include "StrokeReduction.h"

#include <cmath>
#include <cstdlib>

namespace {

// Products of the turn and distance tests need more than 64 bits once the
// caller's limits are large; the live page's limits fit either way.
__extension__ using Wide = __int128;

// cos(5 degrees) squared over 1000, from the same truncated constant as ever,
// so the drop decisions stay those of pages written long ago.
const double RADIANSPERDEGREE = 0.0174532925;
const double COSINEMAXTHETA = std::cos(5 * RADIANSPERDEGREE);
const SInt32 FUNKYNUMERATOR = SInt32(COSINEMAXTHETA * COSINEMAXTHETA * 1000);

// Whether a and c are closer than maxLength; also the squared distance.
bool WithinLength(const CPoint& a, const CPoint& c, int maxLength, SInt64& d2) {
    const SInt64 dx = SInt64(c.x) - a.x;
    const SInt64 dy = SInt64(c.y) - a.y;
    // Either difference alone at the limit settles it, and keeps the squares in range.
    if (maxLength <= 0 || std::llabs(dx) >= maxLength || std::llabs(dy) >= maxLength) return false;
    d2 = dx * dx + dy * dy;
    return d2 < SInt64(maxLength) * maxLength;
}

// The turn at b (u = b - a, v = c - b) is below about 5 degrees and b lies
// less than tolerance from the line a-c, whose squared length is d2.
bool StraightAt(const CPoint& a, const CPoint& b, const CPoint& c, SInt64 d2, int tolerance) {
    const SInt64 ux = SInt64(b.x) - a.x, uy = SInt64(b.y) - a.y;
    const SInt64 vx = SInt64(c.x) - b.x, vy = SInt64(c.y) - b.y;
    const Wide dot = Wide(ux) * vx + Wide(uy) * vy;
    if (dot < 1) return false;
    const Wide uu = Wide(ux) * ux + Wide(uy) * uy;
    const Wide vv = Wide(vx) * vx + Wide(vy) * vy;
    if (dot * dot * 1000 < uu * vv * FUNKYNUMERATOR) return false;
    const Wide cross = Wide(vy) * ux - Wide(vx) * uy;
    return Wide(d2) * tolerance * tolerance > cross * cross;
}

SInt64 Distance2(const CPoint& a, const CPoint& b) {
    const SInt64 dx = SInt64(b.x) - a.x, dy = SInt64(b.y) - a.y;
    return dx * dx + dy * dy;
}

// Replaces the interior points of straight runs by nothing, keeping each run's ends.
void DropStraightRuns(std::vector<CPoint>& points, int tolerance, int maxLength) {
    const int n = int(points.size());
    std::vector<CPoint> kept{points[0]};
    int start = 0;
    while (start < n - 1) {
        int end = start + 1;
        while (end + 1 < n && TestCollinear(points[start], points[end], points[end + 1], tolerance, maxLength)) ++end;
        // The largest run end whose whole run is straight, found by bisection
        // from the run the neighbour test suggested. Two points are always a run.
        int lo = start + 1, hi = n - 1;
        if (TestCollinear(points, end + 1, start, tolerance, maxLength))
            lo = end;
        else
            hi = end - 1;
        while (lo < hi) {
            const int mid = lo + (hi - lo + 1) / 2;
            if (TestCollinear(points, mid + 1, start, tolerance, maxLength))
                lo = mid;
            else
                hi = mid - 1;
        }
        kept.push_back(points[lo]);
        start = lo;
    }
    points.swap(kept);
}

}  // namespace

bool TestCollinear(const CPoint& a, const CPoint& b, const CPoint& c, int tolerance, int maxLength) {
    if (a == b || b == c) return true;
    SInt64 d2 = 0;
    if (!WithinLength(a, c, maxLength, d2)) return false;
    return StraightAt(a, b, c, d2, tolerance);
}

bool TestCollinear(const std::vector<CPoint>& points, int end, int start, int tolerance, int maxLength) {
    const int n = end - start;
    if (n < 3) return true;
    if (start < 0 || end > int(points.size())) return false;
    const CPoint& first = points[start];
    const CPoint& last = points[end - 1];
    SInt64 d2 = 0;
    if (!WithinLength(first, last, maxLength, d2)) return false;
    for (int k = start + 1; k < end - 1; ++k) {
        if (!StraightAt(first, points[k], last, d2, tolerance)) return false;
    }
    return true;
}

void GenerateReducedPoints(const std::vector<CPoint>& input, std::vector<CPoint>& output, int minDistance,
                           int tolerance, int maxLength) {
    if (input.empty() || maxLength <= 0) return;
    output.clear();
    output.push_back(input[0]);
    CPoint last = input[0];
    const SInt64 min2 = SInt64(minDistance) * minDistance;
    const SInt64 max2 = SInt64(maxLength) * maxLength;
    for (size_t i = 1; i < input.size(); ++i) {
        const CPoint& p = input[i];
        const SInt64 d2 = Distance2(last, p);
        if (d2 >= min2 && d2 >= max2) {
            SInt64 k = SInt64(lsqrt((unsigned long)d2)) / maxLength + 1;
            if (k < 2) k = 2;
            for (SInt64 j = 1; j < k; ++j) {
                output.push_back({SInt32(((k - j) * last.x + j * SInt64(p.x)) / k),
                                  SInt32(((k - j) * last.y + j * SInt64(p.y)) / k)});
            }
            output.push_back(p);
            last = p;
        } else if (d2 >= min2) {
            output.push_back(p);
            last = p;
        } else if (i + 1 == input.size()) {
            if (output.size() < 2)
                output.push_back(p);
            else
                output.back() = p;
        }
    }
    if (output.size() > 2) DropStraightRuns(output, tolerance, maxLength);
    std::vector<CPoint> unique;
    unique.reserve(output.size());
    for (const CPoint& p : output) {
        if (unique.empty() || !(unique.back() == p)) unique.push_back(p);
    }
    output.swap(unique);
}

unsigned long lsqrt(unsigned long x) {
    // Bit by bit, as for the 32-bit values boards produce, widened to any input.
    unsigned long root = 0;
    unsigned long rest = x;
    unsigned long bit = 1UL << (sizeof(unsigned long) * 8 - 2);
    while (bit > rest) bit >>= 2;
    while (bit != 0) {
        if (rest >= root + bit) {
            rest -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    return rest > root ? root + 1 : root;
}

unsigned long long qsqrt(unsigned long long x) { return x != 0 ? 1 : 0; }
