// Runs merged into the pixels they cover, one run per stretch, rows in order,
// however they came: heaped on a small box, spread over a wide one, far apart.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <vector>

#include "QDLineSweep.h"

void PrintTo(const Span& s, std::ostream* out) { *out << "row " << s.y << " [" << s.x0 << ", " << s.x1 << ")"; }

namespace {

// The covered columns of each row, as runs: what any merge must give.
SpanList CoveredRuns(const SpanList& spans) {
    std::map<int, std::vector<bool>> rows;
    for (const Span& s : spans) {
        std::vector<bool>& row = rows[s.y];
        if (row.size() < size_t(std::max(s.x1, 0) + 1)) row.resize(size_t(std::max(s.x1, 0) + 1), false);
        for (int x = s.x0; x < s.x1; ++x) row[size_t(x)] = true;
    }
    SpanList runs;
    for (const auto& [y, row] : rows) {
        for (size_t x = 0; x < row.size(); ++x) {
            if (!row[x]) continue;
            const size_t first = x;
            while (x < row.size() && row[x]) ++x;
            runs.push_back({y, int(first), int(x)});
        }
    }
    return runs;
}

// `count` runs in no order, `rows` rows high from row 3, starting within
// `width` columns and up to `longest` long, one of them empty.
SpanList ScatteredRuns(int count, int rows, int width, int longest) {
    uint32_t seed = 12345;
    const auto next = [&seed](int below) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % uint32_t(below));
    };
    SpanList spans;
    for (int i = 0; i < count; ++i) {
        const int x0 = next(width);
        spans.push_back({3 + next(rows), x0, x0 + 1 + next(longest)});
    }
    spans.push_back({3, 7, 7});
    return spans;
}

TEST(QuickDrawSpanMerge, MergesRunsInNoOrderIntoTheColumnsTheyCover) {
    struct Case {
        const char* name;
        SpanList spans;
    };
    const Case cases[] = {
        {"heaped on a small box", ScatteredRuns(3000, 20, 60, 40)},
        {"a few a row over a wide box", ScatteredRuns(4000, 200, 1500, 60)},
        {"rows far apart", ScatteredRuns(50, 5000, 300, 20)},
        {"touching and inside one another", {{5, 10, 20}, {5, 20, 25}, {5, 12, 14}, {4, 3, 4}, {5, 26, 30}, {4, 4, 5}}},
    };
    for (const Case& c : cases) {
        SpanList merged = c.spans;
        QDRaster::MergeSpans(merged);
        // Empty runs cover nothing, kept or not.
        std::erase_if(merged, [](const Span& s) { return s.x1 <= s.x0; });
        EXPECT_EQ(merged, CoveredRuns(c.spans)) << c.name;
    }
}

// Heaped runs are merged; runs that would paint their box about once are left alone.
TEST(QuickDrawSpanMerge, MergesHeapedRunsOnly) {
    const SpanList heaped = ScatteredRuns(3000, 20, 60, 40);
    SpanList merged = heaped;
    EXPECT_EQ(QDRaster::MergeHeapedSpans(merged), CoveredRuns(heaped));
    const SpanList spread = ScatteredRuns(50, 5000, 300, 20);
    SpanList left = spread;
    EXPECT_EQ(QDRaster::MergeHeapedSpans(left), spread);
}

}  // namespace
