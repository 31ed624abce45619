// Regions over QRegion, and drawing them.
#include "PictRegions.h"
#include "QDShapeDispatch.h"

namespace {

// Converts to right and bottom one past the last pixel by adding the size to the corner. An empty
// region answers the zero rectangle.
Rect RegionBounds(const QRegion& rgn) {
    if (rgn.isEmpty()) return Rect{};
    const QRect b = rgn.boundingRect();
    return Rect{SInt16(b.top()), SInt16(b.left()), SInt16(b.top() + b.height()), SInt16(b.left() + b.width())};
}

SpanList RegionSpans(const QRegion& rgn, const QRect& within) {
    SpanList spans;
    for (const QRect& r : rgn.intersected(within)) {
        // Rows are listed rectangle by rectangle, so two rectangles side by side repeat the same
        // row numbers. That order lets SpansToRegion join the rows of each rectangle again.
        for (int y = r.top(); y <= r.bottom(); ++y) spans.push_back({y, r.left(), r.left() + r.width()});
    }
    return spans;
}

// Hands a region to the common drawing path. The lambdas capture by reference, which holds because
// QDShape::Draw calls them before it returns.
void RegionShape(QDShape::Verb verb, RgnHandle rgn, const Pattern* pat) {
    if (rgn == nullptr) return;
    // The area argument is ignored because the fill clips the frame anyway. Draw has already
    // checked the port when it calls this, so there is no null test here.
    auto outline = [&](const QRect&) {
        GrafPort* port = GetQDPort();
        return rgn->rgn.subtracted(QDShape::InsetRegion(rgn->rgn, port->pen.pnSize.h, port->pen.pnSize.v));
    };
    QDShape::Draw(
        verb, [&](const QRect& within) { return RegionSpans(rgn->rgn, within); }, outline,
        [&](PictRecorder& rec) { rec.Region(verb, rgn->rgn, pat); }, pat);
}

}  // namespace

namespace QDShape {
QRegion InsetRegion(const QRegion& rgn, int dh, int dv) {
    // A rectangle is a horizontal run plus a vertical run, so shrinking by one
    // pixel at a time in each direction shrinks by the whole rectangle.
    // Shrinking by more than the region is wide or tall leaves nothing.
    QRegion result = rgn;
    const QRect bounds = rgn.boundingRect();
    // Besides giving the right answer early, this bounds the loops below for large positive
    // amounts. Negative amounts pass, as growing has no such limit.
    if (dh > bounds.width() || dv > bounds.height()) return {};
    for (int i = 0; i < std::abs(dh); ++i) {
        if (dh > 0) {
            // A pixel stays only if its left and right neighbours are both in the region as it
            // stood when the step began. A run 10 wide is 8 after one step and 6 after two, and
            // holes widen in the same way.
            result = result.intersected(result.translated(1, 0)).intersected(result.translated(-1, 0));
        } else {
            // The reverse step adds the neighbours on both sides, so narrow gaps close up.
            result = result.united(result.translated(1, 0)).united(result.translated(-1, 0));
        }
    }
    for (int i = 0; i < std::abs(dv); ++i) {
        if (dv > 0) {
            result = result.intersected(result.translated(0, 1)).intersected(result.translated(0, -1));
        } else {
            result = result.united(result.translated(0, 1)).united(result.translated(0, -1));
        }
    }
    return result;
}
}  // namespace QDShape

const QRegion& RgnToQRegion(RgnHandle rgn) {
    // The function returns a reference, so a null handle needs an empty region that outlives the
    // call.
    static const QRegion kEmpty;
    return rgn != nullptr ? rgn->rgn : kEmpty;
}

void SetRgnFromQRegion(RgnHandle rgn, const QRegion& region) {
    if (rgn != nullptr) rgn->rgn = region;
}

// The caller owns the new region and gives it back through DisposeRgn, which accepts null.
RgnHandle NewRgn() { return new MacRegion; }

void DisposeRgn(RgnHandle rgn) { delete rgn; }

void CopyRgn(RgnHandle src, RgnHandle dst) {
    if (src != nullptr && dst != nullptr) dst->rgn = src->rgn;
}

void SetEmptyRgn(RgnHandle rgn) {
    if (rgn != nullptr) rgn->rgn = QRegion();
}

void SetRectRgn(RgnHandle rgn, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom) {
    if (rgn != nullptr) rgn->rgn = PictRectRegion(Rect{top, left, bottom, right});
}

void RectRgn(RgnHandle rgn, const Rect* r) {
    if (rgn != nullptr && r != nullptr) rgn->rgn = PictRectRegion(*r);
}

void OpenRgn() { OpenRgnWithin(QDRaster::kWholePlane); }

// From here until CloseRgn, shapes drawn through QDShape::Draw are combined into this region by
// exclusive or instead of being painted, so a shape inside another cuts a hole. Opening again
// discards what was collected so far.
void OpenRgnWithin(const QRect& localArea) {
    GrafPort* port = GetQDPort();
    if (port == nullptr) return;
    port->openRgn = std::make_unique<QRegion>();
    // Shapes are cut to this area as they are collected, so parts outside it never enter the
    // region.
    port->openRgnArea = localArea;
}

void CloseRgn(RgnHandle dst) {
    GrafPort* port = GetQDPort();
    if (port == nullptr || port->openRgn == nullptr) return;
    // A null destination still ends the collecting; the region is then dropped. Without the reset
    // below, drawing in the port would go on being collected.
    if (dst != nullptr) dst->rgn = *port->openRgn;
    port->openRgn.reset();
}

void OffsetRgn(RgnHandle rgn, SInt16 dh, SInt16 dv) {
    if (rgn != nullptr) rgn->rgn.translate(dh, dv);
}

void InsetRgn(RgnHandle rgn, SInt16 dh, SInt16 dv) {
    if (rgn != nullptr) rgn->rgn = QDShape::InsetRegion(rgn->rgn, dh, dv);
}

void SectRgn(RgnHandle a, RgnHandle b, RgnHandle dst) {
    // The result is complete before it is assigned, so dst may be a or b. The three operations
    // that follow work alike, and all of them leave dst alone if any handle is null.
    if (a != nullptr && b != nullptr && dst != nullptr) dst->rgn = a->rgn.intersected(b->rgn);
}

void UnionRgn(RgnHandle a, RgnHandle b, RgnHandle dst) {
    if (a != nullptr && b != nullptr && dst != nullptr) dst->rgn = a->rgn.united(b->rgn);
}

void DiffRgn(RgnHandle a, RgnHandle b, RgnHandle dst) {
    if (a != nullptr && b != nullptr && dst != nullptr) dst->rgn = a->rgn.subtracted(b->rgn);
}

void XorRgn(RgnHandle a, RgnHandle b, RgnHandle dst) {
    if (a != nullptr && b != nullptr && dst != nullptr) dst->rgn = a->rgn.xored(b->rgn);
}

bool PtInRgn(Point pt, RgnHandle rgn) { return rgn != nullptr && rgn->rgn.contains(QPoint(pt.h, pt.v)); }

bool RectInRgn(const Rect* r, RgnHandle rgn) {
    // One shared pixel is enough for true; the rectangle need not lie inside the region.
    return r != nullptr && rgn != nullptr && rgn->rgn.intersects(PictRectRegion(*r));
}

// A null handle counts as empty, while EqualRgn treats null as equal to nothing, not even another
// null.
bool EmptyRgn(RgnHandle rgn) { return rgn == nullptr || rgn->rgn.isEmpty(); }

bool EqualRgn(RgnHandle a, RgnHandle b) { return a != nullptr && b != nullptr && a->rgn == b->rgn; }

Rect* GetRegionBounds(RgnHandle rgn, Rect* bounds) {
    // A null region reports the zero rectangle, and the pointer passed in is returned so that
    // calls can be nested.
    if (bounds != nullptr) *bounds = rgn != nullptr ? RegionBounds(rgn->rgn) : Rect{};
    return bounds;
}

void FrameRgn(RgnHandle rgn) { RegionShape(QDShape::kFrame, rgn, nullptr); }
void PaintRgn(RgnHandle rgn) { RegionShape(QDShape::kPaint, rgn, nullptr); }
void EraseRgn(RgnHandle rgn) { RegionShape(QDShape::kErase, rgn, nullptr); }
void InvertRgn(RgnHandle rgn) { RegionShape(QDShape::kInvert, rgn, nullptr); }
// Only this verb uses a pattern. With a null one nothing is painted, though an open region still
// collects the shape.
void FillRgn(RgnHandle rgn, const Pattern* pat) { RegionShape(QDShape::kFill, rgn, pat); }
