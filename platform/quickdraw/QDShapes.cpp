// Lines, rectangles, ovals, rounded rectangles, arcs and polygons.
#include <algorithm>
#include <vector>

#include "QDLineSweep.h"
#include "QDShapeDispatch.h"

using QDShape::Verb;

namespace {

int PenWidth(const GrafPort& port) { return port.pen.pnSize.h; }
int PenHeight(const GrafPort& port) { return port.pen.pnSize.v; }

// Unlike InsetRect, this leaves crossed sides as they are, and Outline tests for them with
// IsEmpty.
Rect Inset(Rect r, int dh, int dv) {
    r.left = SInt16(r.left + dh);
    r.right = SInt16(r.right - dh);
    r.top = SInt16(r.top + dv);
    r.bottom = SInt16(r.bottom - dv);
    return r;
}

bool IsEmpty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

// The outline of a shape: the shape less the same shape made smaller by the pen.
template <class Spans>
QRegion Outline(const Rect& r, const QRect& within, Spans spansOf) {
    // Runs only from the frame callbacks, after QDShape::Draw has found a port, so the pointer is
    // not tested.
    GrafPort* port = GetQDPort();
    const int pw = PenWidth(*port);
    const int ph = PenHeight(*port);
    if (pw <= 0 || ph <= 0) return {};
    // spansOf is called twice, first with no pen inset and then with the pen's size, so that a
    // shape with parameters of its own can shrink them along with the rectangle.
    const QRegion outer = QDRaster::SpansToRegion(spansOf(r, 0, 0, within));
    const Rect inner = Inset(r, pw, ph);
    // A pen as thick as half the shape leaves no inside, and the whole shape is the outline.
    if (IsEmpty(inner)) return outer;
    return outer.subtracted(QDRaster::SpansToRegion(spansOf(inner, pw, ph, within)));
}

SpanList OvalOf(const Rect& r, int, int, const QRect& within) { return QDRaster::OvalSpans(r, within); }

void RectShape(Verb verb, const Rect* r, const Pattern* pat) {
    if (r == nullptr) return;
    QDShape::Draw(
        verb, [&](const QRect& within) { return QDRaster::RectSpans(*r, within); },
        [&](const QRect&) {
            // A rectangle's frame needs no rows, so it is built directly as one region minus
            // another. The area is ignored because the fill clips.
            GrafPort* port = GetQDPort();
            return QDRaster::FrameRectRegion(*r, PenWidth(*port), PenHeight(*port));
        },
        [&](PictRecorder& rec) { rec.Shape(PictOp::kRect, verb, *r, pat); }, pat);
}

void OvalShape(Verb verb, const Rect* r, const Pattern* pat) {
    if (r == nullptr) return;
    QDShape::Draw(
        verb, [&](const QRect& within) { return QDRaster::OvalSpans(*r, within); },
        [&](const QRect& within) { return Outline(*r, within, OvalOf); },
        [&](PictRecorder& rec) { rec.Shape(PictOp::kOval, verb, *r, pat); }, pat);
}

void RoundRectShape(Verb verb, const Rect* r, SInt16 ow, SInt16 oh, const Pattern* pat) {
    if (r == nullptr) return;
    QDShape::Draw(
        verb, [&](const QRect& within) { return QDRaster::RoundRectSpans(*r, ow, oh, within); },
        [&](const QRect& within) {
            return Outline(*r, within, [ow, oh](const Rect& s, int pw, int ph, const QRect& in) {
                // Each side moves in by the pen, so the corner ovals lose twice its size: a 16
                // wide oval under a 3 wide pen becomes 10, and the inner curve stays concentric.
                // Sizes that fall below zero are clamped by RoundRectSpans to square corners.
                return QDRaster::RoundRectSpans(s, ow - 2 * pw, oh - 2 * ph, in);
            });
        },
        [&](PictRecorder& rec) { rec.RoundRect(verb, *r, ow, oh, pat); }, pat);
}

void ArcShape(Verb verb, const Rect* r, SInt16 start, SInt16 arc, const Pattern* pat) {
    if (r == nullptr) return;
    QDShape::Draw(
        verb, [&](const QRect& within) { return QDRaster::ArcSpans(*r, start, arc, within); },
        [&](const QRect& within) {
            const QRegion ring = Outline(*r, within, OvalOf);
            // Cutting the oval's ring with the wedge frames the curved edge only; the two straight
            // edges from the centre are not drawn.
            return ring.intersected(QDRaster::SpansToRegion(QDRaster::ArcSpans(*r, start, arc, within)));
        },
        [&](PictRecorder& rec) { rec.Arc(verb, *r, start, arc, pat); }, pat);
}

// The swept pen along a run of vertices, as one area so that xor modes paint
// each pixel once.
QRegion PolyLineRegion(const std::vector<Point>& points, int pw, int ph, const QRect& within) {
    // The points are passed on as given, with no closing line added, so a framed outline closes
    // only if its last point returns to the first.
    SpanList spans;
    QDRaster::PolyLineSpans(points.data(), points.size(), pw, ph, within, spans);
    return QDRaster::SpansToRegion(spans);
}

// The pen swept from a point through others, painted.
void SweepPen(GrafPort& port, Point from, const Point* through, size_t count, const QDPaint& paint) {
    // Kept per thread, so that a page of short lines does not allocate for each.
    thread_local std::vector<Point> path;
    thread_local SpanList spans;
    // The assignment drops the previous stroke's points but keeps the storage. The path has to
    // begin with the pen's old location, as the points passed in are only the ends of the lines.
    path.assign(1, from);
    path.insert(path.end(), through, through + count);
    QDRaster::PolyLineSpans(path.data(), path.size(), PenWidth(port), PenHeight(port), QDRaster::ReachableArea(port),
                            spans);
    QDRaster::FillSpans(port, spans, paint);
}

void PolyShape(Verb verb, PolyHandle poly, const Pattern* pat) {
    // A polygon with no points is neither drawn nor recorded.
    if (poly == nullptr || poly->points.empty()) return;
    QDShape::Draw(
        verb, [&](const QRect& within) { return QDRaster::PolygonSpans(poly->points, within); },
        [&](const QRect& within) {
            GrafPort* port = GetQDPort();
            return PolyLineRegion(poly->points, PenWidth(*port), PenHeight(*port), within);
        },
        [&](PictRecorder& rec) { rec.Poly(verb, poly->points, pat); }, pat);
}

}  // namespace

// --- Pen movement and lines --------------------------------------------------

void MoveTo(SInt16 h, SInt16 v) {
    GrafPort* port = GetQDPort();
    if (port == nullptr) return;
    // Point holds v before h, the reverse of the arguments.
    port->pen.pnLoc = Point{v, h};
    // While a polygon is open a move adds a vertex just as a line does, so the outline runs on
    // through it.
    if (port->openPoly != nullptr) port->openPoly->points.push_back(port->pen.pnLoc);
}

void Move(SInt16 dh, SInt16 dv) {
    GrafPort* port = GetQDPort();
    if (port == nullptr) return;
    // Going through MoveTo gives an open polygon its vertex for relative moves too.
    MoveTo(SInt16(port->pen.pnLoc.h + dh), SInt16(port->pen.pnLoc.v + dv));
}

// One line has four possible destinations, tried in order: the open polygon, the open region, the
// picture and the port itself. The first that applies takes the line.
void LineTo(SInt16 h, SInt16 v) {
    GrafPort* port = GetQDPort();
    if (port == nullptr) return;
    const Point from = port->pen.pnLoc;
    const Point to{v, h};
    // Set before the early returns below, so the pen arrives at the end even if the line is only
    // recorded or the pen is hidden. The old location is saved first, as the line needs it.
    port->pen.pnLoc = to;
    if (port->openPoly != nullptr) {
        // A polygon started without a move still needs its first corner, which is where the pen
        // stood.
        if (port->openPoly->points.empty()) port->openPoly->points.push_back(from);
        port->openPoly->points.push_back(to);
        return;
    }
    // Lines enclose nothing by themselves and add nothing to a region being built.
    if (port->openRgn != nullptr) return;
    if (port->picture != nullptr) {
        port->picture->Sync(*port);
        port->picture->Line(from, to);
        return;
    }
    if (port->penHidden > 0) return;
    SweepPen(*port, from, &to, 1, QDRaster::PenPaint(*port));
}

bool IsPrinter(const GrafPort& port) { return !port.HasPixels() && port.painter != nullptr; }

// Whether the pen's strokes go straight into the port's pixels, and painting a
// pixel twice there is painting it once: then a stroke may be painted as one area.
bool PaintsStrokesAsOneArea(GrafPort& port, const QDPaint& paint) {
    // An open polygon, region or picture needs each line separately, so the joined path is only
    // for direct drawing.
    const bool drawing = port.openPoly == nullptr && port.openRgn == nullptr && port.picture == nullptr;
    return drawing && !IsPrinter(port) && QDRaster::RepaintsAlike(port, paint);
}

void LinesTo(const Point* points, size_t count) {
    GrafPort* port = GetQDPort();
    if (port == nullptr || points == nullptr || count == 0) return;
    const QDPaint paint = QDRaster::PenPaint(*port);
    // In the inverting modes the pixels where two lines meet are painted once by each line, and
    // merging the lines would change that, so these strokes go one line at a time.
    if (!PaintsStrokesAsOneArea(*port, paint)) {
        for (size_t i = 0; i < count; ++i) LineTo(points[i].h, points[i].v);
        return;
    }
    const Point from = port->pen.pnLoc;
    // The start is saved above before the pen moves to the last point. The pen moves even when it
    // is hidden and nothing is painted.
    port->pen.pnLoc = points[count - 1];
    if (port->penHidden <= 0) SweepPen(*port, from, points, count, paint);
}

// The oval nib's rectangle at a point of its path, which it is centred on.
Rect NibAt(Point centre, int width, int height) {
    // Halves are rounded down, so a nib 5 wide centred on 10 covers 8 to 12, while one 4 wide
    // covers 8 to 11, with the extra pixel on the left.
    const int left = centre.h - width / 2;
    const int top = centre.v - height / 2;
    return Rect{SInt16(top), SInt16(left), SInt16(top + height), SInt16(left + width)};
}

// Each nib of the stroke from the pen location through the points, one at every
// step of each line, in the order they are drawn.
template <class EachNib>
void ForEachNib(const GrafPort& port, const Point* points, size_t count, EachNib eachNib) {
    // Shared by all calls on a thread, so eachNib must not start another ForEachNib: that would
    // replace the steps while they are being walked.
    thread_local std::vector<Point> steps;
    // The start is copied from the pen location, which must therefore not have been moved to the
    // stroke's end yet.
    Point from = port.pen.pnLoc;
    for (size_t i = 0; i < count; ++i) {
        QDRaster::LineSteps(from, points[i], steps);
        for (const Point& p : steps) eachNib(NibAt(p, PenWidth(port), PenHeight(port)));
        // The next line starts where this one ended.
        from = points[i];
    }
}

// The oval nibs' area as one set of runs, in local coordinates, within the area.
SpanList& NibSpans(const GrafPort& port, const Point* points, size_t count, const QRect& within) {
    // The result refers to per-thread storage and holds only until the next call on the same
    // thread, so callers use it up at once.
    thread_local std::vector<Point> corners;
    thread_local SpanList spans;
    corners.clear();
    const int pw = PenWidth(port);
    const int ph = PenHeight(port);
    // The same halving as in NibAt, so the merged stroke lands on the same pixels as separate nibs
    // would.
    corners.push_back(Point{SInt16(port.pen.pnLoc.v - ph / 2), SInt16(port.pen.pnLoc.h - pw / 2)});
    for (size_t i = 0; i < count; ++i)
        corners.push_back(Point{SInt16(points[i].v - ph / 2), SInt16(points[i].h - pw / 2)});
    QDRaster::OvalLineSpans(corners.data(), corners.size(), pw, ph, within, spans);
    return spans;
}

void OvalNibLinesTo(const Point* points, size_t count) {
    GrafPort* port = GetQDPort();
    if (port == nullptr || points == nullptr || count == 0) return;
    const QDPaint paint = QDRaster::PenPaint(*port);
    if (!PaintsStrokesAsOneArea(*port, paint)) {
        // Each nib goes through PaintOval, and so through the common path that handles open
        // regions, pictures and a hidden pen. Overlapping nibs invert again where they meet in the
        // inverting modes.
        ForEachNib(*port, points, count, [](const Rect& nib) { PaintOval(&nib); });
    } else if (port->penHidden <= 0) {
        // Heaped runs merged, so a scrubbing stroke paints each pixel once, however often it passes.
        SpanList& runs = NibSpans(*port, points, count, QDRaster::ReachableArea(*port));
        QDRaster::FillSpans(*port, QDRaster::MergeHeapedSpans(runs), paint);
    }
    // The move comes last because both branches read the stroke's start from the pen location.
    // Going through MoveTo also gives an open polygon its vertex.
    MoveTo(points[count - 1].h, points[count - 1].v);
}

void CopyOvalNibLinesTo(const BitMap* srcBits, const Point* points, size_t count) {
    GrafPort* port = GetQDPort();
    if (port == nullptr || srcBits == nullptr || points == nullptr || count == 0) return;
    const BitMap* dstBits = GetPortBitMapForCopyBits(port);
    // Pictures and printers receive one masked copy for each nib instead of a merged area.
    if (port->picture != nullptr || IsPrinter(*port)) {
        const Rect shape{0, 0, SInt16(PenHeight(*port)), SInt16(PenWidth(*port))};
        // The nib's oval is built once at the origin and only shifted for each step. The whole
        // plane is passed so that no part of it is clipped away before the shift.
        const QRegion oval = QDRaster::SpansToRegion(QDRaster::OvalSpans(shape, QDRaster::kWholePlane));
        ForEachNib(*port, points, count, [&](const Rect& nib) {
            MacRegion mask{oval.translated(nib.left, nib.top)};
            CopyBits(srcBits, dstBits, &nib, &nib, srcCopy, &mask);
        });
    } else {
        // Copied as one area, so the copy is taken once where the nibs overlap; the
        // runs come in order, as a region is built fastest from ordered runs.
        SpanList& runs = NibSpans(*port, points, count, QDRaster::ReachableArea(*port));
        MacRegion mask{QDRaster::SpansToRegion(QDRaster::MergeSpans(runs))};
        const QRect box = mask.rgn.boundingRect();
        // QRect's last row and column are inside, so one is added to make a Rect. An empty mask
        // has a bottom and right of -1, which gives the zero rectangle.
        const Rect area{SInt16(box.top()), SInt16(box.left()), SInt16(box.bottom() + 1), SInt16(box.right() + 1)};
        // Source and destination rectangles are the same, so the pixels are copied unscaled to the
        // coordinates they came from, and the mask limits the copy to the stroke.
        CopyBits(srcBits, dstBits, &area, &area, srcCopy, &mask);
    }
    MoveTo(points[count - 1].h, points[count - 1].v);
}

void Line(SInt16 dh, SInt16 dv) {
    GrafPort* port = GetQDPort();
    if (port == nullptr) return;
    LineTo(SInt16(port->pen.pnLoc.h + dh), SInt16(port->pen.pnLoc.v + dv));
}

// --- Rectangles --------------------------------------------------------------

void FrameRect(const Rect* r) { RectShape(QDShape::kFrame, r, nullptr); }
void PaintRect(const Rect* r) { RectShape(QDShape::kPaint, r, nullptr); }
void EraseRect(const Rect* r) { RectShape(QDShape::kErase, r, nullptr); }
void InvertRect(const Rect* r) { RectShape(QDShape::kInvert, r, nullptr); }
// The other verbs pass no pattern, since they take theirs from the pen or from fixed ones; with a
// null pattern here nothing is painted.
void FillRect(const Rect* r, const Pattern* pat) { RectShape(QDShape::kFill, r, pat); }

// --- Ovals, rounded rectangles, arcs -----------------------------------------

void FrameOval(const Rect* r) { OvalShape(QDShape::kFrame, r, nullptr); }
void PaintOval(const Rect* r) { OvalShape(QDShape::kPaint, r, nullptr); }
void EraseOval(const Rect* r) { OvalShape(QDShape::kErase, r, nullptr); }
void InvertOval(const Rect* r) { OvalShape(QDShape::kInvert, r, nullptr); }

// ow and oh are the full size of the corner oval, so 16 rounds each corner over 8 pixels.
void FrameRoundRect(const Rect* r, SInt16 ow, SInt16 oh) { RoundRectShape(QDShape::kFrame, r, ow, oh, nullptr); }
void PaintRoundRect(const Rect* r, SInt16 ow, SInt16 oh) { RoundRectShape(QDShape::kPaint, r, ow, oh, nullptr); }
void EraseRoundRect(const Rect* r, SInt16 ow, SInt16 oh) { RoundRectShape(QDShape::kErase, r, ow, oh, nullptr); }

// Angles are in degrees, clockwise from the top. A negative arc sweeps the other way, and 360 or
// more in either direction is the whole oval.
void FrameArc(const Rect* r, SInt16 start, SInt16 arc) { ArcShape(QDShape::kFrame, r, start, arc, nullptr); }
void PaintArc(const Rect* r, SInt16 start, SInt16 arc) { ArcShape(QDShape::kPaint, r, start, arc, nullptr); }
void EraseArc(const Rect* r, SInt16 start, SInt16 arc) { ArcShape(QDShape::kErase, r, start, arc, nullptr); }

// --- Polygons ----------------------------------------------------------------

PolyHandle OpenPoly() {
    GrafPort* port = GetQDPort();
    if (port == nullptr) return nullptr;
    auto* poly = new MacPolygon;
    // The port only borrows the polygon while it is open. The caller owns it and releases it with
    // KillPoly.
    port->openPoly = poly;
    return poly;
}

void ClosePoly() {
    GrafPort* port = GetQDPort();
    // Only detaches the polygon so that lines are drawn again; its points stay with the caller's
    // handle.
    if (port != nullptr) port->openPoly = nullptr;
}

void KillPoly(PolyHandle poly) {
    GrafPort* port = GetQDPort();
    // A polygon killed while still open in the current port is detached first, or the next LineTo
    // would write through a dangling pointer.
    if (port != nullptr && port->openPoly == poly) port->openPoly = nullptr;
    delete poly;
}

void OffsetPoly(PolyHandle poly, SInt16 dh, SInt16 dv) {
    if (poly == nullptr) return;
    for (Point& p : poly->points) {
        p.h = SInt16(p.h + dh);
        p.v = SInt16(p.v + dv);
    }
}

Rect GetPolyBounds(PolyHandle poly) {
    if (poly == nullptr || poly->points.empty()) return Rect{};
    // Starts from the first point rather than from zeros, which would pull the box towards the
    // origin.
    Rect box{poly->points[0].v, poly->points[0].h, poly->points[0].v, poly->points[0].h};
    for (const Point& p : poly->points) {
        box.top = std::min(box.top, p.v);
        box.left = std::min(box.left, p.h);
        box.bottom = std::max(box.bottom, p.v);
        box.right = std::max(box.right, p.h);
    }
    // Right and bottom are the largest coordinates themselves. This agrees with a fill sampled at
    // pixel centres: a square with corners at 0 and 10 fills pixels 0 to 9. Points all on one row
    // give an empty rectangle.
    return box;
}

// Framing sweeps the pen along the vertices, while painting and erasing fill the inside by the
// even-odd rule, which needs at least three points.
void FramePoly(PolyHandle poly) { PolyShape(QDShape::kFrame, poly, nullptr); }
void PaintPoly(PolyHandle poly) { PolyShape(QDShape::kPaint, poly, nullptr); }
void ErasePoly(PolyHandle poly) { PolyShape(QDShape::kErase, poly, nullptr); }
