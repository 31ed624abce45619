/*
 * Turns the eraser samples of the display list into cuts in the ink that precedes them.
 * CompressErase walks mPens in order and hands each eraser sample to ErasePensTo, which finds
 * covered positions with InsideEraser, moves the ends of a covered run onto the outline with
 * FindIntersectionOutToIn and deletes what lies between. Both add to one rectangle through
 * IncludePen, and listeners get it at the end. The pen-up positions are tidied only after the last
 * cut, because cutting can leave several in a row or one at the front.
 */
#include <cmath>

#include "CPenList.h"
#include "FloatToInt.h"

namespace {

bool InsideEraser(const CPenPosition& p, const CPenPosition& e, int radiusH, int radiusV) {
    // The box test keeps `across` within -1 to 1, so the root below is real. With radii 10 and 5,
    // a point 6 across and 3 down is inside (0.8 >= 0.6); one 6 across and 5 down passes the box
    // but is outside (0.8 < 1).
    if (std::llabs(SInt64(p.mX) - e.mX) > radiusH || std::llabs(SInt64(p.mY) - e.mY) > radiusV) return false;
    const float dx = float(p.mX) - float(e.mX);
    const float dy = float(p.mY) - float(e.mY);
    const float across = dx / float(radiusH);
    // A zero radius gives NaN here, and NaN compares false: nothing is inside.
    return std::sqrt(1.0f - across * across) >= std::fabs(dy / float(radiusV));
}

SInt32 ClampTo(float value, SInt32 high) {
    const SInt32 v = TruncateToInt32(value);
    return v < 0 ? 0 : (v > high ? high : v);
}

}  // namespace

// `started` tells an untouched area from one that holds a point at the origin: the first point
// replaces the area, later ones widen it.
void CPenList::IncludePen(SRect32& area, bool& started, const CPenPosition& p) {
    if (!started) {
        area = {p.mX, p.mY, p.mX, p.mY};
    } else {
        area.left = std::min(area.left, p.mX);
        area.top = std::min(area.top, p.mY);
        area.right = std::max(area.right, p.mX);
        area.bottom = std::max(area.bottom, p.mY);
    }
    started = true;
}

CPenPosition CPenList::FindIntersectionOutToIn(const CPenPosition& outside, const CPenPosition& inside,
                                               const CPenPosition& centre, int radiusH, int radiusV) const {
    // Stretch y so that the ellipse becomes a circle of radius radiusH.
    const float s = float(radiusH) / float(radiusV);
    const float ox = float(outside.mX), oy = float(outside.mY) * s;
    const float dx = float(inside.mX) - ox, dy = float(inside.mY) * s - oy;
    const float fx = ox - float(centre.mX), fy = oy - float(centre.mY) * s;
    const float a = dx * dx + dy * dy;
    const float b = 2.0f * (fx * dx + fy * dy);
    const float c = fx * fx + fy * fy - float(radiusH) * float(radiusH);
    // t runs from 0 at `outside` to 1 at `inside`; if the two coincide it stays 1.
    float t = 1.0f;
    if (a > 0.0f) {
        const float root = std::sqrt(std::max(0.0f, b * b - 4.0f * a * c));
        const float t1 = (-b - root) / (2.0f * a);
        const float t2 = (-b + root) / (2.0f * a);
        // t1 is the smaller root, where the segment enters. For radii 10 and 5 around (100, 100),
        // going from (80, 100) to the centre gives s = 2, a = 400, b = -800, c = 300, so t1 = 0.5
        // and the cut lies at x = 90.
        t = (t1 >= 0.0f && t1 <= 1.0f) ? t1 : t2;
    }
    // Kind, width level and the other fields come from the outside position, whose ink survives;
    // the caller sets mPenDown afterwards.
    CPenPosition result = outside;
    result.mX = ClampTo(ox + t * dx, mMetrics.mWidth);
    result.mY = ClampTo((oy + t * dy) / s, mMetrics.mHeight);
    return result;
}

bool CPenList::FindIntersectionOutToOut(CPenPosition& a, CPenPosition& b, const CPenPosition& centre,
                                        int radius) const {
    const SInt64 cx = centre.mX, cy = centre.mY;
    if (std::max(a.mX, b.mX) < cx - radius || std::min(a.mX, b.mX) > cx + radius ||
        std::max(a.mY, b.mY) < cy - radius || std::min(a.mY, b.mY) > cy + radius)
        return false;
    const float dx = float(b.mX) - float(a.mX), dy = float(b.mY) - float(a.mY);
    const float fx = float(a.mX) - float(cx), fy = float(a.mY) - float(cy);
    const float qa = dx * dx + dy * dy;
    const float qb = 2.0f * (fx * dx + fy * dy);
    const float qc = fx * fx + fy * fy - float(radius) * float(radius);
    const float disc = qb * qb - 4.0f * qa * qc;
    if (qa == 0.0f || disc < 0.0f) return false;
    const float root = std::sqrt(disc);
    const float t1 = (-qb - root) / (2.0f * qa), t2 = (-qb + root) / (2.0f * qa);
    const float ax = float(a.mX), ay = float(a.mY);
    a.mX = TruncateToInt32(ax + t1 * dx);
    a.mY = TruncateToInt32(ay + t1 * dy);
    b.mX = TruncateToInt32(ax + t2 * dx);
    b.mY = TruncateToInt32(ay + t2 * dy);
    return true;
}

// Cuts the ink before one eraser sample where the sample's ellipse covers it:
// each covered run of a stroke ends the stroke on the outline where it enters
// and starts the rest where it leaves. The sample itself goes too; on return
// `eraser` designates the position that followed it.
bool CPenList::ErasePensTo(PenVector::iterator& eraser, int radiusH, int radiusV, SRect32& area, bool& started) {
    // An index, because the inserts and erases below invalidate iterators; it must follow every
    // shift of the positions before the sample.
    size_t e = size_t(eraser - mPens.begin());
    const CPenPosition centre = mPens[e];
    bool removed = false;
    if (centre.mPenDown) {
        size_t i = 0;
        while (i < e) {
            if (!mPens[i].mPenDown || !InsideEraser(mPens[i], centre, radiusH, radiusV)) {
                ++i;
                continue;
            }
            size_t first = i, last = i;
            while (last + 1 < e && mPens[last + 1].mPenDown && InsideEraser(mPens[last + 1], centre, radiusH, radiusV))
                ++last;
            // A lone covered position is doubled, so that one copy can end the stroke at the entry
            // and the other start the rest at the exit.
            if (first == last) {
                mPens.insert(mPens.begin() + first, mPens[first]);
                ++last;
                ++e;
            }
            // Replaces the run's end by where the segment from its outside neighbour meets the outline.
            auto moveOntoOutline = [&](size_t neighbour, size_t end, bool penDown) {
                IncludePen(area, started, mPens[neighbour]);
                IncludePen(area, started, mPens[end]);
                CPenPosition cut = FindIntersectionOutToIn(mPens[neighbour], mPens[end], centre, radiusH, radiusV);
                cut.mPenDown = penDown;
                mPens[end] = cut;
                IncludePen(area, started, cut);
            };
            const bool keepFirst = first > 0 && mPens[first - 1].mPenDown;
            if (keepFirst) moveOntoOutline(first - 1, first, false);
            const bool keepLast = last + 1 < e && mPens[last + 1].mPenDown;
            if (keepLast) moveOntoOutline(last + 1, last, true);
            // The ends moved onto the outline stay. A run at 3 to 6 with both ends kept loses 4
            // and 5, and `e` drops by 2; a doubled position with both ends kept loses nothing.
            const size_t eraseFrom = first + (keepFirst ? 1 : 0);
            const size_t eraseTo = last + (keepLast ? 0 : 1);  // one past
            if (eraseFrom < eraseTo) {
                IncludePen(area, started, mPens[eraseFrom]);
                IncludePen(area, started, mPens[eraseTo - 1]);
                mPens.erase(mPens.begin() + eraseFrom, mPens.begin() + eraseTo);
                e -= eraseTo - eraseFrom;
            }
            removed = true;
            // Goes on behind the exit cut, which truncation may have put just inside the ellipse;
            // testing it again could cut the same place over and over.
            i = eraseFrom + (keepLast ? 1 : 0);
        }
    }
    mPens.erase(mPens.begin() + e);
    eraser = mPens.begin() + e;
    return removed;
}

bool CPenList::CompressErase() {
    SRect32 area;
    bool started = false;
    bool changed = false;
    const bool hasBackdrop = BackdropHoldsPicture();

    for (auto it = mPens.begin(); it != mPens.end();) {
        if (!IsEraserKind(it->mPenKind)) {
            ++it;
            continue;
        }
        const CPenPosition e = *it;
        int across = 0, down = 0;
        mMetrics.GetEraserWidth(e, &across, &down);
        // Full widths become radii by integer division, so a width of 1 gives radius 0 and covers
        // nothing.
        const int h = across / 2, v = down / 2;
        // This deletes the sample and leaves `it` on its successor, hence no increment here and
        // the copy in `e`.
        const bool removed = ErasePensTo(it, h, v, area, started);
        // Over a backdrop the sample's whole box counts as erased area even when no ink was cut.
        if (removed || hasBackdrop) {
            CPenPosition corner = e;
            corner.mX = TruncateToInt32(double(e.mX) - h);
            corner.mY = TruncateToInt32(double(e.mY) - v);
            IncludePen(area, started, corner);
            corner.mX = TruncateToInt32(double(e.mX) + h);
            corner.mY = TruncateToInt32(double(e.mY) + v);
            IncludePen(area, started, corner);
        }
        changed = changed || removed;
    }

    // A stroke starts pen-down, so pen-up positions at the front close nothing.
    size_t lead = 0;
    while (lead < mPens.size() && !mPens[lead].mPenDown) ++lead;
    mPens.erase(mPens.begin(), mPens.begin() + lead);

    PenVector compact;
    compact.reserve(mPens.size());
    for (size_t i = 0; i < mPens.size(); ++i) {
        // Of a run of pen-up positions only the last stays.
        if (!mPens[i].mPenDown && i + 1 < mPens.size() && !mPens[i + 1].mPenDown) {
            changed = true;
            continue;
        }
        compact.push_back(mPens[i]);
    }
    mPens.swap(compact);
    if (!mPens.empty() && mPens.back().mPenDown) {
        ClosesOpenStroke();
        changed = true;
    }

    if (!EmptyRect32(area)) BroadcastMessage(msg_PenListAreaErased, &area);
    // No stroke changed, but an area over the backdrop may still need redrawing; the change count
    // and thumbnail stay as they are.
    if (!changed) {
        if (!EmptyRect32(area)) BroadcastMessage(msg_PenListChanged, &area);
        return false;
    }
    ++mChangeCount;
    DumpThumbImage();
    BroadcastMessage(msg_PenListStrokesChanged, nullptr);
    // `area` is a local, so a listener must not keep the pointer.
    BroadcastMessage(msg_PenListChanged, &area);
    return true;
}
