#include "QDLineSweep.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

using QDRaster::EndRow;
using QDRaster::FirstRow;

// The swept pen of one line: its run on each row, rows in order, cut to the
// area's columns, each given to `run(y, x0, x1)` unless nothing of it is left.
template <class Run>
void SweepLine(Point from, Point to, int penWidth, int penHeight, const QRect& within, Run&& run) {
    if (penWidth <= 0 || penHeight <= 0) return;
    const int h0 = from.h, v0 = from.v, h1 = to.h, v1 = to.v;
    const int top = std::min(v0, v1);
    const int last = std::max(v0, v1);
    const int firstRow = FirstRow(top, within);
    const int endRow = EndRow(last + penHeight, within);
    if (firstRow >= endRow) return;
    // The leftmost and rightmost pen location on each row the line passes. Both
    // coordinates move one way only, so the pen positions that cover a row
    // reach furthest at the two ends of the pen's height above it. The rows are
    // kept per thread, so a page of short lines does not allocate for each.
    thread_local std::vector<std::pair<int, int>> atRow;
    atRow.assign(size_t(last - top + 1), {INT_MAX, INT_MIN});
    const int dh = std::abs(h1 - h0);
    const int dv = std::abs(v1 - v0);
    const int sh = h0 < h1 ? 1 : -1;
    const int sv = v0 < v1 ? 1 : -1;
    int h = h0;
    int v = v0;
    int err = dh - dv;
    for (;;) {
        auto& reach = atRow[size_t(v - top)];
        reach.first = std::min(reach.first, h);
        reach.second = std::max(reach.second, h);
        if (h == h1 && v == v1) break;
        const int e2 = 2 * err;
        if (e2 > -dv) {
            err -= dv;
            h += sh;
        }
        if (e2 < dh) {
            err += dh;
            v += sv;
        }
    }
    for (int y = firstRow; y < endRow; ++y) {
        const auto& upper = atRow[size_t(std::max(y - penHeight + 1, top) - top)];
        const auto& lower = atRow[size_t(std::min(y, last) - top)];
        const int x0 = std::max(std::min(upper.first, lower.first), within.left());
        const int x1 = std::min(std::max(upper.second, lower.second) + penWidth, within.right() + 1);
        if (x1 > x0) run(y, x0, x1);
    }
}

// The leftmost and rightmost step of the line on each of its rows, from the top
// row on, worked out row by row: the steps LineSteps takes, without listing them.
void StepsAtRows(Point from, Point to, std::vector<std::pair<int, int>>& atRow) {
    const int dh = to.h - from.h;
    const int dv = to.v - from.v;
    const int n = std::max(std::abs(dh), std::abs(dv));
    const int m = std::min(std::abs(dh), std::abs(dv));
    const int sh = (dh > 0) - (dh < 0);
    const int top = std::min(from.v, to.v);
    atRow.assign(size_t(std::abs(dv) + 1), {0, 0});
    // Step c moves the minor axis floor(c * m / n) pixels.
    const auto minorAt = [&](int c) { return n == 0 ? 0 : int(int64_t(c) * m / n); };
    const auto store = [&](int k, int firstStep, int lastStep) {
        const int a = from.h + sh * firstStep;
        const int b = from.h + sh * lastStep;
        atRow[size_t(from.v + (dv < 0 ? -k : k) - top)] = {std::min(a, b), std::max(a, b)};
    };
    if (std::abs(dh) <= std::abs(dv)) {
        for (int c = 0; c <= n; ++c) {
            const int h = from.h + sh * minorAt(c);
            atRow[size_t(from.v + (dv < 0 ? -c : c) - top)] = {h, h};
        }
        return;
    }
    // The steps on minor row k are those c with floor(c * m / n) == k.
    int firstStep = 0;
    for (int k = 0; k <= m; ++k) {
        const int next = k == m ? n + 1 : int((int64_t(k + 1) * n + m - 1) / m);
        store(k, firstStep, next - 1);
        firstStep = next;
    }
}

// How many nibs a row may have before the reach is taken from the turns alone.
constexpr int kNibsSearchedWhole = 8;
// How many rows apart a nib may stand on the line from one it stands for.
constexpr int kNibsCompared = 2;

// The reach of the nibs along one line on each row it sweeps: the least of
// edge[r] + inset[j] over the nibs covering the row, nib j of the row standing on
// line row r = row - j. From nib j to nib j + t that sum changes by the inset's
// change less the line's over t rows; away from its first and last rows the line
// moves alike over any t rows but for a pixel, so where the inset changes by no
// more than the line's least move nib j + t reaches as far as nib j, and where it
// changes by more than the line's greatest move nib j reaches further than nib j + t.
// Only the nibs that no other stands for (the turns, fixed for the line) can reach
// furthest, with the nibs near a row's first or last where that one stands on an
// end row of the line, whose stand-ins may cover no part of the row or stand on
// that end row: a few sums a row, not one a nib.
class NibReach {
public:
    NibReach(const std::vector<int>& edge, const std::vector<int>& insets, std::vector<int>& turns)
        : mEdge(edge), mInsets(insets), mTurns(turns) {
        const int rows = int(edge.size());
        mTurns.clear();
        // A row has no more nibs than the line has rows.
        if (rows <= kNibsSearchedWhole) return;
        // The line's least and greatest move over t rows, its end rows left out.
        std::array<int, kNibsCompared + 1> leastMove{};
        std::array<int, kNibsCompared + 1> greatestMove{};
        const int compared = std::min(kNibsCompared, rows - 3);
        for (int t = 1; t <= compared; ++t) {
            leastMove[size_t(t)] = INT_MAX;
            greatestMove[size_t(t)] = INT_MIN;
            for (int r = t + 1; r < rows - 1; ++r) {
                const int move = edge[size_t(r)] - edge[size_t(r - t)];
                leastMove[size_t(t)] = std::min(leastMove[size_t(t)], move);
                greatestMove[size_t(t)] = std::max(greatestMove[size_t(t)], move);
            }
        }
        const int height = int(insets.size());
        for (int j = 0; j < height; ++j) {
            bool standIn = false;
            for (int t = 1; t <= compared && !standIn; ++t) {
                if (j + t < height && insets[size_t(j + t)] - insets[size_t(j)] <= leastMove[size_t(t)]) standIn = true;
                if (j < t) continue;
                // As far will do from a nib a row up only where the nib below stands
                // for nothing there, so that no nibs stand for one another in a ring.
                const int change = insets[size_t(j)] - insets[size_t(j - t)];
                if (change > leastMove[size_t(t)] &&
                    (change > greatestMove[size_t(t)] || (t == 1 && change == greatestMove[size_t(t)])))
                    standIn = true;
            }
            if (!standIn) mTurns.push_back(j);
        }
    }

    // Over nibs lo..hi of the row whose nib 0 stands on line row `row`: from each
    // of them, or where there are more than kNibsSearchedWhole, from the turns.
    int LeastOfAll(int row, int lo, int hi) const {
        const int* edge = EdgeAt(row);
        int least = edge[-lo] + mInsets[size_t(lo)];
        for (int j = lo + 1; j <= hi; ++j) least = std::min(least, edge[-j] + mInsets[size_t(j)]);
        return least;
    }

    int LeastOfTurns(int row, int lo, int hi) const {
        const int* edge = EdgeAt(row);
        const int* inset = mInsets.data();
        int least = INT_MAX;
        // The turns between these, and every nib beyond them.
        int firstTurn = lo;
        int lastTurn = hi;
        if (lo == row - int(mEdge.size()) + 1) {
            firstTurn = lo + kNibsCompared + 1;
            for (int j = lo; j < firstTurn; ++j) least = std::min(least, edge[-j] + inset[j]);
        }
        if (hi == row) {
            lastTurn = hi - kNibsCompared - 1;
            for (int j = lastTurn + 1; j <= hi; ++j) least = std::min(least, edge[-j] + inset[j]);
        }
        for (const int j : mTurns) {
            if (j > lastTurn) break;
            if (j >= firstTurn) least = std::min(least, edge[-j] + inset[j]);
        }
        return least;
    }

private:
    // Nib j's reach is edge[-j] + inset[j].
    const int* EdgeAt(int row) const { return mEdge.data() + row; }

    const std::vector<int>& mEdge;
    const std::vector<int>& mInsets;
    std::vector<int>& mTurns;
};

// What the sweep of each line works out, kept per thread so that a page of
// strokes does not allocate for each line, and fetched once for all the lines.
struct OvalSweepRows {
    std::vector<std::pair<int, int>> atRow;
    std::vector<int> lefts;
    std::vector<int> rights;
    std::vector<int> leftTurns;
    std::vector<int> rightTurns;
};

// An oval nib at every step of one line: its run on each row, rows in order, cut
// to the area's columns. Nibs a step apart (at most a pixel each way) overlap or
// touch on every row they share, since each row of an oval is one run centred
// where every other row's is, and the nibs that cover a row are consecutive steps:
// so a row of the union is one run, from the leftmost nib's start to the rightmost's end.
template <class Run>
void SweepOval(Point from, Point to, int width, const std::vector<int>& insets, const QRect& within,
               OvalSweepRows& rows, Run&& run) {
    const int height = int(insets.size());
    const int top = std::min(from.v, to.v);
    const int last = std::max(from.v, to.v);
    const int firstRow = FirstRow(top, within);
    const int endRow = EndRow(last + height, within);
    if (firstRow >= endRow) return;
    StepsAtRows(from, to, rows.atRow);
    // The right end, a step's right plus the width less the inset at its
    // furthest, is the width less the least of the negated right plus the inset.
    rows.lefts.resize(rows.atRow.size());
    rows.rights.resize(rows.atRow.size());
    for (size_t r = 0; r < rows.atRow.size(); ++r) {
        rows.lefts[r] = rows.atRow[r].first;
        rows.rights[r] = -rows.atRow[r].second;
    }
    const NibReach leftReach(rows.lefts, insets, rows.leftTurns);
    const NibReach rightReach(rows.rights, insets, rows.rightTurns);
    for (int y = firstRow; y < endRow; ++y) {
        // Nib j of the row is the one whose row j this is, from the lowest nib up.
        const int lo = std::max(0, y - last);
        const int hi = std::min(height - 1, y - top);
        const bool few = hi - lo < kNibsSearchedWhole;
        const int left = few ? leftReach.LeastOfAll(y - top, lo, hi) : leftReach.LeastOfTurns(y - top, lo, hi);
        const int right = few ? rightReach.LeastOfAll(y - top, lo, hi) : rightReach.LeastOfTurns(y - top, lo, hi);
        const int x0 = std::max(left, within.left());
        const int x1 = std::min(width - right, within.right() + 1);
        if (x1 > x0) run(y, x0, x1);
    }
}

// The sweeps of the lines through the points in turn as runs: where a line's run
// on a row touches the run of the line before it, the two are one run.
template <class SweepOne>
void JoinSweeps(size_t count, SpanList& spans, SweepOne sweepOne) {
    spans.clear();
    // For the line before and for this one: from its first row on, the index of the
    // run that holds its part of each row (-1 where it left none).
    thread_local std::vector<int> beforeRows;
    thread_local std::vector<int> nowRows;
    std::vector<int>& before = beforeRows;
    std::vector<int>& now = nowRows;
    before.clear();
    int beforeTop = 0;
    int nowTop = 0;
    for (size_t i = 1; i < count; ++i) {
        now.clear();
        sweepOne(i, [&](int y, int x0, int x1) {
            if (now.empty()) nowTop = y;
            now.resize(size_t(y - nowTop), -1);
            const size_t row = size_t(y - beforeTop);
            if (y >= beforeTop && row < before.size() && before[row] >= 0) {
                Span& joined = spans[size_t(before[row])];
                if (x0 <= joined.x1 && x1 >= joined.x0) {
                    joined.x0 = std::min(joined.x0, x0);
                    joined.x1 = std::max(joined.x1, x1);
                    now.push_back(before[row]);
                    return;
                }
            }
            now.push_back(int(spans.size()));
            spans.push_back({y, x0, x1});
        });
        std::swap(before, now);
        beforeTop = nowTop;
    }
}

// The box of the runs' rows and columns, empty runs included.
QRect SpansBox(const SpanList& spans) {
    int top = INT_MAX;
    int bottom = INT_MIN;
    int left = INT_MAX;
    int right = INT_MIN;
    for (const Span& s : spans) {
        top = std::min(top, s.y);
        bottom = std::max(bottom, s.y);
        left = std::min(left, std::min(s.x0, s.x1));
        right = std::max(right, std::max(s.x0, s.x1));
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// How many cells of the box a run may stand for before sorting is cheaper.
constexpr size_t kCountedRunsPerSpan = 64;
// How many before gathering the runs row by row is cheaper than counting.
constexpr size_t kCountedCellsPerRowSortedRun = 16;
// How many times over runs may paint their box before merging them is cheaper.
constexpr int64_t kOverpaintsToMerge = 4;

// MergeSpans by counting, on each row, the runs that cover each column: a
// column is covered while more runs have started than ended, so runs that
// overlap or touch come out as one, rows in order. Empty runs cover nothing.
void MergeByCounting(SpanList& spans, const QRect& box) {
    const size_t stride = size_t(box.width()) + 1;
    thread_local std::vector<int> starts;
    starts.assign(stride * size_t(box.height()), 0);
    for (const Span& s : spans) {
        if (s.x1 <= s.x0) continue;
        const size_t row = size_t(s.y - box.top()) * stride;
        ++starts[row + size_t(s.x0 - box.left())];
        --starts[row + size_t(s.x1 - box.left())];
    }
    spans.clear();
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const int* counts = starts.data() + size_t(y - box.top()) * stride;
        int covering = 0;
        int runStart = 0;
        for (size_t c = 0; c < stride; ++c) {
            if (counts[c] == 0) continue;
            const int before = covering;
            covering += counts[c];
            if (before == 0) runStart = box.left() + int(c);
            if (covering == 0) spans.push_back({y, runStart, box.left() + int(c)});
        }
    }
}

// MergeSpans by gathering the runs row by row and sorting each row's runs
// alone: cheaper than sorting them all where there are no more rows than runs,
// and than counting where the runs stand for many cells of their box each.
// Empty runs are dropped.
void MergeByRows(SpanList& spans, const QRect& box) {
    // Where each row's runs go, then where they end.
    thread_local std::vector<size_t> rowAt;
    thread_local SpanList byRow;
    rowAt.assign(size_t(box.height()), 0);
    for (const Span& s : spans) ++rowAt[size_t(s.y - box.top())];
    size_t at = 0;
    for (size_t& row : rowAt) at += std::exchange(row, at);
    byRow.resize(spans.size());
    for (const Span& s : spans) byRow[rowAt[size_t(s.y - box.top())]++] = s;
    spans.clear();
    const auto byStart = [](const Span& a, const Span& b) { return a.x0 < b.x0; };
    auto first = byRow.begin();
    for (const size_t end : rowAt) {
        const auto last = byRow.begin() + std::ptrdiff_t(end);
        std::sort(first, last, byStart);
        const size_t rowStart = spans.size();
        for (; first != last; ++first) {
            if (first->x1 <= first->x0) continue;
            if (spans.size() > rowStart && first->x0 <= spans.back().x1) {
                spans.back().x1 = std::max(spans.back().x1, first->x1);
            } else {
                spans.push_back(*first);
            }
        }
    }
}

// MergeSpans for runs in no order, by counting where they are heaped on their
// box, else row by row.
void MergeUnordered(SpanList& spans, const QRect& box) {
    if (size_t(box.width() + 1) * size_t(box.height()) <= kCountedCellsPerRowSortedRun * spans.size()) {
        MergeByCounting(spans, box);
    } else {
        MergeByRows(spans, box);
    }
}
}  // namespace

namespace QDRaster {

void PolyLineSpans(const Point* points, size_t count, int penWidth, int penHeight, const QRect& within,
                   SpanList& spans) {
    JoinSweeps(count, spans,
               [&](size_t i, auto&& run) { SweepLine(points[i - 1], points[i], penWidth, penHeight, within, run); });
}

void LineSteps(Point from, Point to, std::vector<Point>& steps) {
    steps.clear();
    const int dh = to.h - from.h;
    const int dv = to.v - from.v;
    const int n = std::max(std::abs(dh), std::abs(dv));
    const int m = std::min(std::abs(dh), std::abs(dv));
    const bool horizontalMajor = std::abs(dh) > std::abs(dv);
    const int sh = (dh > 0) - (dh < 0);
    const int sv = (dv > 0) - (dv < 0);
    int h = from.h;
    int v = from.v;
    int e = 0;
    for (int c = 0;; ++c) {
        steps.push_back(Point{SInt16(v), SInt16(h)});
        if (c == n) break;
        const int t = e + m;
        if (horizontalMajor) {
            h += sh;
            if (t >= n) v += sv;
        } else {
            v += sv;
            if (t >= n) h += sh;
        }
        e = t % n;
    }
}

void OvalLineSpans(const Point* corners, size_t count, int width, int height, const QRect& within, SpanList& spans) {
    spans.clear();
    if (width <= 0 || height <= 0 || count == 0) return;
    thread_local std::vector<int> ovalInsets;
    thread_local OvalSweepRows sweepRows;
    std::vector<int>& insets = ovalInsets;
    OvalSweepRows& rows = sweepRows;
    insets.resize(size_t(height));
    for (int j = 0; j < height; ++j) insets[size_t(j)] = OvalInset(width, height, j);
    if (count == 1) {
        SweepOval(corners[0], corners[0], width, insets, within, rows, [&spans](int y, int x0, int x1) {
            spans.push_back({y, x0, x1});
        });
        return;
    }
    JoinSweeps(count, spans,
               [&](size_t i, auto&& run) { SweepOval(corners[i - 1], corners[i], width, insets, within, rows, run); });
}

SpanList& MergeHeapedSpans(SpanList& spans) {
    if (spans.empty()) return spans;
    // Merged where the runs would paint their box over several times: merging
    // costs at most about one pass over the box.
    int64_t painted = 0;
    for (const Span& s : spans) painted += std::max(0, s.x1 - s.x0);
    const QRect box = SpansBox(spans);
    if (painted >= kOverpaintsToMerge * int64_t(box.width() + 1) * box.height()) MergeUnordered(spans, box);
    return spans;
}

SpanList& MergeSpans(SpanList& spans) {
    const auto inOrder = [](const Span& a, const Span& b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; };
    if (!std::is_sorted(spans.begin(), spans.end(), inOrder)) {
        // Sorted all at once only where the rows outnumber the runs and the
        // runs stand for many cells of their box each.
        const QRect box = SpansBox(spans);
        if (size_t(box.height()) <= spans.size() ||
            size_t(box.width() + 1) * size_t(box.height()) <= kCountedRunsPerSpan * spans.size()) {
            MergeUnordered(spans, box);
            return spans;
        }
        std::sort(spans.begin(), spans.end(), inOrder);
    }
    size_t kept = 0;
    for (const Span& s : spans) {
        if (kept > 0 && spans[kept - 1].y == s.y && s.x0 <= spans[kept - 1].x1) {
            spans[kept - 1].x1 = std::max(spans[kept - 1].x1, s.x1);
        } else {
            spans[kept++] = s;
        }
    }
    spans.resize(kept);
    return spans;
}
}  // namespace QDRaster
