/*
 * Converts between QRegion and the picture format's region data, in which each row lists the
 * columns where inside and outside swap relative to the row above. ReadPictRegion walks the stored
 * rows and keeps them encoded, PictRegionWithin later expands the part inside a given area, and
 * PictRegionRows does the reverse for writing. The other functions map areas and regions between
 * picture and destination coordinates. In row data 0x7FFF ends each row and, standing where a
 * row's y would be, the whole list.
 */
#include "PictRegions.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <set>

namespace {

// Adds the band from top up to but excluding bottom, switching between inside and outside at each
// active column. With columns 10 and 20 and an area of 0 to 99, starting outside gives 10 to 20;
// starting inside gives 0 to 10 and 20 to 100.
void AddRows(QRegion& region, const std::set<int>& active, bool inside, int top, int bottom, const QRect& area) {
    if (bottom <= top) return;
    int runStart = area.left();
    for (const int h : active) {
        if (inside) region += QRect(runStart, top, h - runStart, bottom - top);
        runStart = h;
        inside = !inside;
    }
    if (inside) region += QRect(runStart, top, area.right() + 1 - runStart, bottom - top);
}

// The edges of the region's row at y: left, right, left, right...
std::vector<int> RowEdges(const QRegion& rgn, int y) {
    std::vector<std::pair<int, int>> runs;
    for (const QRect& r : rgn) {
        if (r.top() <= y && y <= r.bottom()) runs.emplace_back(r.left(), r.left() + r.width());
    }
    std::sort(runs.begin(), runs.end());
    std::vector<int> edges;
    for (const auto& [left, right] : runs) {
        // Touching runs are joined, so 0-10 and 10-20 become 0, 20. An edge left at 10 would be a
        // column where nothing really changes.
        if (!edges.empty() && edges.back() >= left) {
            edges.back() = std::max(edges.back(), right);
        } else {
            edges.push_back(left);
            edges.push_back(right);
        }
    }
    return edges;
}

}  // namespace

PictRegion ReadPictRegion(PictReader& ioIn) {
    const UInt16 size = ioIn.Get16();
    // The size includes its own 2 bytes and the 8-byte box, so 10 is the least possible.
    if (size < 10) throw PictFormatError("region too small");
    PictRegion data{ioIn.GetRect()};
    data.size = size - 10u;
    data.rows = ioIn.GetBytes(data.size);
    if (data.size == 0) return data;  // a rectangle
    PictReader rows(data.rows, data.size);
    while (rows.GetS16() != 0x7FFF) {
        while (rows.GetS16() != 0x7FFF) {
        }
    }
    return data;
}

// Sweeps down the rows, keeping the columns at which the current row switches. Each new y first
// emits the band above it and then applies its own flips. For rows 5: 10, 20 and 15: 10, 20, the
// band 5 to 15 is added on reaching 15, whose flips then empty the set.
QRegion PictRegionWithin(const PictRegion& inRegion, const QRect& inArea) {
    if (inRegion.size == 0) return PictRectRegion(inRegion.box).intersected(inArea);
    PictReader rows(inRegion.rows, inRegion.size);
    std::set<int> active;  // points within the area's columns
    bool insideAtLeft = false;
    QRegion region;
    int rowTop = INT_MIN;
    for (;;) {
        const SInt16 v = rows.GetS16();
        if (v == 0x7FFF) break;
        AddRows(region, active, insideAtLeft, std::max(rowTop, inArea.top()), std::min<int>(v, inArea.bottom() + 1),
                inArea);
        for (SInt16 h = rows.GetS16(); h != 0x7FFF; h = rows.GetS16()) {
            // Flips left of the area matter only by whether their number is odd or even, so one
            // flag replaces them; those right of it cannot affect the result.
            if (h < inArea.left()) {
                insideAtLeft = !insideAtLeft;
            } else if (h <= inArea.right() && !active.erase(h)) {
                active.insert(h);
            }
        }
        rowTop = v;
    }
    return region;
}

// Maps the reach, widened by the margin, back from destination to picture coordinates.
QRect PictAreaShown(const QRect& inReach, QSize inMargin, const Rect& inCoords, const Rect& inDst) {
    auto back = [](SInt64 v, int dstStart, int dstEnd, int srcStart, int srcEnd) {
        const SInt64 dstSize = dstEnd - dstStart;
        const SInt64 picture = dstSize == 0 ? srcStart : srcStart + (v - dstStart) * (srcEnd - srcStart) / dstSize;
        return int(std::clamp<SInt64>(picture, -0x10000, 0x10000));
    };
    // Allows for rounding by one unit plus the picture units per destination pixel: 300 units
    // shown in 100 pixels give 4. For a destination of no width it becomes the full picture width
    // plus 1, so the area still covers the picture although both edges map to its start.
    const int spareH = 1 + (inCoords.right - inCoords.left) / std::max(1, inDst.right - inDst.left);
    const int spareV = 1 + (inCoords.bottom - inCoords.top) / std::max(1, inDst.bottom - inDst.top);
    const int left = back(inReach.left() - inMargin.width(), inDst.left, inDst.right, inCoords.left, inCoords.right);
    const int right =
        back(inReach.right() + 1 + inMargin.width(), inDst.left, inDst.right, inCoords.left, inCoords.right);
    const int top = back(inReach.top() - inMargin.height(), inDst.top, inDst.bottom, inCoords.top, inCoords.bottom);
    const int bottom =
        back(inReach.bottom() + 1 + inMargin.height(), inDst.top, inDst.bottom, inCoords.top, inCoords.bottom);
    // The smaller edge is taken as the start because a reversed rectangle swaps the mapped sides.
    return QRect(QPoint(std::min(left, right) - spareH, std::min(top, bottom) - spareV),
                 QPoint(std::max(left, right) + spareH, std::max(top, bottom) + spareV));
}

QRegion MapPictRegion(const QRegion& inRegion, const Rect& inCoords, const Rect& inDst) {
    QRegion out;
    for (const QRect& q : inRegion) {
        Rect r{SInt16(q.top()), SInt16(q.left()), SInt16(q.top() + q.height()), SInt16(q.left() + q.width())};
        // Maps edges that are one past the end, so neighbouring rectangles still meet after
        // scaling.
        MapRect(&r, &inCoords, &inDst);
        out += PictRectRegion(r);
    }
    return out;
}

// Compares the edges at each y where a rectangle starts or ends with those before it. A 10-wide
// square at y 0 above a 20-wide one at y 10, both 10 high, gives 0: 0, 10; then 10: 10, 20; then
// 20: 0, 20. Bottoms are included because the last row must close what is still open.
std::vector<SInt16> PictRegionRows(const QRegion& inRegion) {
    std::set<int> ys;
    for (const QRect& r : inRegion) {
        ys.insert(r.top());
        ys.insert(r.top() + r.height());
    }
    std::vector<SInt16> out;
    std::vector<int> previous;
    for (int y : ys) {
        const std::vector<int> edges = RowEdges(inRegion, y);
        std::vector<int> flips;
        std::set_symmetric_difference(previous.begin(), previous.end(), edges.begin(), edges.end(),
                                      std::back_inserter(flips));
        // A y at which no column changes gets no row.
        if (!flips.empty()) {
            out.push_back(SInt16(y));
            for (int x : flips) out.push_back(SInt16(x));
            out.push_back(0x7FFF);
        }
        previous = edges;
    }
    out.push_back(0x7FFF);
    return out;
}

QRegion PictRectRegion(const Rect& inRect) {
    if (EmptyRect(&inRect)) return {};
    return QRegion(inRect.left, inRect.top, inRect.right - inRect.left, inRect.bottom - inRect.top);
}
