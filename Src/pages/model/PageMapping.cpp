/*
 * Scales positions between a page's board units and a view's pixels, each axis by itself, with the
 * page's metrics giving the units. Whole positions go through ToView and FromView, while
 * fractional ones are scaled in place and cut by ClampWhole where whole results are wanted.
 * ViewGrid runs ToView ahead of time to tabulate where pixels start, so its lookups agree with
 * ToView without dividing. Each axis of a grid remembers the pixel found last, so a lookup changes
 * the grid.
 */
#include "PageMapping.h"

#include <algorithm>
#include <climits>

#include "CPenList.h"
#include "FloatToInt.h"

namespace {

// limit is the size in pixels or units: the result lies in 0 .. limit - 1.
SInt32 ClampInt(SInt32 v, SInt64 limit) {
    if (v <= 0) return 0;
    // With limit 100, 99 and above give 99; with limit 0 the inner maximum keeps the result at 0
    // instead of -1.
    if (v >= limit - 1) return SInt32(std::max<SInt64>(limit - 1, 0));
    return v;
}

double ClampWhole(double v, SInt64 limit) {
    if (!(v > 0.0)) v = 0.0;  // NaN too
    double whole = double(TruncateToInt64(v));
    return std::min(whole, double(std::max<SInt64>(limit - 1, 0)));
}

SInt32 ToView(SInt32 v, unsigned long pixels, SInt32 units) {
    // Adding a half before truncating rounds to the nearest pixel. With 1000 units on 100 pixels,
    // 14 gives 1.9 and so pixel 1, 15 gives 2.0 and so pixel 2, and 999 gives 100, which the clamp
    // brings back to 99.
    return ClampInt(TruncateToInt32(double(v) * double(pixels) / double(units) + 0.5), SInt64(pixels));
}

SInt32 FromView(SInt32 v, unsigned long pixels, SInt32 units) {
    return ClampInt(TruncateToInt32(double(v) * double(units) / double(pixels)), units);
}

}  // namespace

namespace PageMapping {

void MapToViewPosition(const CPenList& page, unsigned long w, unsigned long h, CPenPosition& p) {
    MapToViewPosition(page, w, h, p.mX, p.mY);
}

void MapToViewPosition(const CPenList& page, unsigned long w, unsigned long h, int& x, int& y) {
    const CBoardMetrics& m = page.GetMetrics();
    x = ToView(x, w, m.mWidth);
    y = ToView(y, h, m.mHeight);
}

// Nothing is added before the cut here, so this form can land a pixel lower than the whole-number
// one: 19 of 1000 units on 100 pixels is 1.9, which gives 1 here but 2 through ToView.
void MapToViewPosition(const CPenList& page, unsigned long w, unsigned long h, double& x, double& y) {
    const CBoardMetrics& m = page.GetMetrics();
    x = ClampWhole(x * double(w) / double(m.mWidth), SInt64(w));
    y = ClampWhole(y * double(h) / double(m.mHeight), SInt64(h));
}

void MapFromViewPosition(const CPenList& page, unsigned long w, unsigned long h, CPenPosition& p) {
    const CBoardMetrics& m = page.GetMetrics();
    p.mX = FromView(p.mX, w, m.mWidth);
    p.mY = FromView(p.mY, h, m.mHeight);
}

void MapFromViewPosition(const CPenList& page, unsigned long w, unsigned long h, double& x, double& y, bool clamp) {
    const CBoardMetrics& m = page.GetMetrics();
    x = x * double(m.mWidth) / double(w);
    y = y * double(m.mHeight) / double(h);
    if (clamp) {
        x = ClampWhole(x, m.mWidth);
        y = ClampWhole(y, m.mHeight);
    }
}

bool ViewGrid::Fits(const CPenList& page) { return page.GetMetrics().mWidth > 0 && page.GetMetrics().mHeight > 0; }

ViewGrid::ViewGrid(const CPenList& page, unsigned long w, unsigned long h)
    : mX(w, page.GetMetrics().mWidth), mY(h, page.GetMetrics().mHeight) {}

// With units above 0, ToView never falls as v grows, so pixel k starts at the
// least v that ToView takes to k or beyond: found by bisection from a guess.
ViewGrid::Axis::Axis(unsigned long pixels, SInt32 units) {
    // The table has one entry fewer than there are pixels, since pixel 0 needs no start. With 0 or
    // 1 pixels it stays empty and every position lands on 0.
    const SInt64 last = std::max<SInt64>(SInt64(pixels) - 1, 0);
    starts.reserve(size_t(last));
    for (SInt64 k = 1; k <= last; ++k) {
        const auto reaches = [&](SInt64 v) { return ToView(SInt32(v), pixels, units) >= k; };
        // This undoes ToView's rounding: for k = 2 with 1000 units on 100 pixels it gives 1.5 * 10
        // = 15. The search then runs between 13 and 17 and settles on 15, the least unit that
        // reaches pixel 2.
        const SInt64 guess =
            std::clamp<SInt64>(SInt64((double(k) - 0.5) * double(units) / double(pixels)), INT32_MIN, INT32_MAX);
        SInt64 below = std::max<SInt64>(guess - 2, INT32_MIN);
        SInt64 reached = std::min<SInt64>(guess + 2, INT32_MAX);
        // The bisection relies on below falling short of pixel k and reached attaining it. When
        // the narrow bracket around the guess does not hold the start, the whole integer range is
        // searched.
        if (reaches(below) || !reaches(reached)) {
            below = INT32_MIN;
            reached = INT32_MAX;
        }
        while (reached - below > 1) {
            const SInt64 mid = below + (reached - below) / 2;
            (reaches(mid) ? reached : below) = mid;
        }
        starts.push_back(SInt32(reached));
    }
}

SInt32 ViewGrid::Axis::Search(SInt32 v) {
    // The number of starts at or below v is the pixel itself: with starts 5, 15, 25, the value 15
    // gives 2. Keeping it in at lets the next lookup begin from there.
    at = size_t(std::upper_bound(starts.begin(), starts.end(), v) - starts.begin());
    return SInt32(at);
}

}  // namespace PageMapping
