/*
 * Turns shapes into runs of pixels in local coordinates and paints such runs through a transfer
 * mode. Shape functions compute rows only between FirstRow and EndRow and cut their columns with
 * AddClipped, so their cost follows the visible area. A fill then resolves the paint once, builds
 * a Filler on the port's clip and pixels, shifts local coordinates by the port's dx and dy, and
 * clips each run before it reaches PaintRun or, on ports without pixels, a QPainter. Filler caches
 * the image's bits for its lifetime, so one is made for each fill and dropped afterwards.
 */
#include "QDRaster.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <utility>

namespace {

bool PatternIsSolid(const Pattern& pat, UInt8 value) {
    return std::all_of(std::begin(pat.pat), std::end(pat.pat), [value](UInt8 b) { return b == value; });
}

// Channel by channel on the packed word, so the highlighter's loops vectorise.
inline QRgb MinRgb(QRgb a, QRgb b) {
    // Each channel is compared in place, as both operands hold the same byte at the same position,
    // and the alpha is then forced to opaque. For 0x102030 and 0x0F4010 the result is 0xFF0F2010.
    return std::min(a & 0xFF0000u, b & 0xFF0000u) | std::min(a & 0xFF00u, b & 0xFF00u) |
           std::min(a & 0xFFu, b & 0xFFu) | 0xFF000000u;
}

inline QRgb MaxRgb(QRgb a, QRgb b) {
    return qRgb(std::max(qRed(a), qRed(b)), std::max(qGreen(a), qGreen(b)), std::max(qBlue(a), qBlue(b)));
}

// A paint resolved for one fill: colours as pixels, the mode reduced to its kind.
struct ResolvedPaint {
    enum Kind { kCopy, kOr, kXor, kBic, kMin, kMax, kHilite } kind = kCopy;
    bool invertPattern = false;
    // Both flags describe the pattern after inversion and let a fill skip the test of single bits.
    bool solid = true;   // the (possibly inverted) pattern is all ones
    bool empty = false;  // the (possibly inverted) pattern is all zeros
    Pattern pat;
    QRgb fg = 0;
    QRgb bk = 0;
    QRgb hilite = 0;
    // Subtracted from device coordinates before the pattern is indexed, so two fills next to each
    // other in one port continue the same pattern without a seam.
    int patOriginX = 0;  // device position of local (0, 0), so patterns stay put when drawn anywhere
    int patOriginY = 0;
};

// Works out once per fill everything that does not change from pixel to pixel. A mode that matches
// none of the branches keeps the default kind, kCopy.
ResolvedPaint Resolve(const GrafPort& port, const QDPaint& paint) {
    ResolvedPaint r;
    // The alpha byte is set here so that copied pixels are opaque without further work in the
    // pixel loops.
    r.fg = QDColor::ToQRgb(paint.fg) | 0xFF000000u;
    r.bk = QDColor::ToQRgb(paint.bk) | 0xFF000000u;
    r.hilite = QDColor::ToQRgb(paint.hilite) | 0xFF000000u;
    r.pat = paint.pat;
    r.patOriginX = port.dx();
    r.patOriginY = port.dy();
    SInt16 mode = paint.mode;
    if (mode == ditherCopy) mode = srcCopy;
    // Pattern modes run parallel to the source modes, so shifting them down lets one range test
    // serve both families.
    if (mode >= patCopy && mode <= notPatBic) mode = SInt16(mode - patCopy);
    if (mode >= srcCopy && mode <= notSrcBic) {
        r.invertPattern = mode >= notSrcCopy;
        static constexpr ResolvedPaint::Kind kKinds[] = {ResolvedPaint::kCopy, ResolvedPaint::kOr, ResolvedPaint::kXor,
                                                         ResolvedPaint::kBic};
        // The low two bits choose the kind and the inverted modes repeat the same four in the same
        // order. Mode 6, for example, gives 6 & 3 = 2, which is kXor, with invertPattern set. The
        // table must keep this order.
        r.kind = kKinds[mode & 3];
    } else if (mode == adMin) {
        r.kind = ResolvedPaint::kMin;
    } else if (mode == adMax) {
        r.kind = ResolvedPaint::kMax;
    } else if (mode == hilite) {
        r.kind = ResolvedPaint::kHilite;
    }
    // The inversion has to come before the two tests below: an all-clear pattern in an inverted
    // mode becomes all ones and so takes the solid path.
    if (r.invertPattern) {
        for (UInt8& b : r.pat.pat) b = UInt8(~b);
    }
    r.solid = PatternIsSolid(r.pat, 0xFF);
    r.empty = PatternIsSolid(r.pat, 0x00);
    return r;
}

// One pixel: `bit` says whether the pattern is set there.
inline QRgb Apply(const ResolvedPaint& p, bool bit, QRgb dst) {
    switch (p.kind) {
        case ResolvedPaint::kCopy:
            return bit ? p.fg : p.bk;
        case ResolvedPaint::kOr:
            return bit ? p.fg : dst;
        case ResolvedPaint::kXor:
            // Only the colour bits flip. The alpha stays as it was, so a second pass restores the
            // pixel exactly.
            return bit ? (dst ^ 0x00FFFFFFu) : dst;
        case ResolvedPaint::kBic:
            return bit ? p.bk : dst;
        case ResolvedPaint::kMin:
            return MinRgb(bit ? p.fg : p.bk, dst);
        case ResolvedPaint::kMax:
            return MaxRgb(bit ? p.fg : p.bk, dst) | 0xFF000000u;
        case ResolvedPaint::kHilite:
            if (!bit) return dst;
            // Highlighting exchanges the background and highlight colours and leaves other
            // colours, such as text, untouched. Alpha is masked off so that it cannot spoil the
            // match. A second pass over the same pixels swaps the two back.
            if ((dst & 0x00FFFFFFu) == (p.bk & 0x00FFFFFFu)) return p.hilite;
            if ((dst & 0x00FFFFFFu) == (p.hilite & 0x00FFFFFFu)) return p.bk;
            return dst;
    }
    return dst;
}

// Sixteen pixels at a time where it can: a loop of known length, which the
// compiler turns into vector stores, where a plain fill stores one pixel a step.
void FillPixels(QRgb* from, QRgb* to, QRgb pixel) {
    // The block length must stay a constant for the inner fill to have a known length. A run of 37
    // pixels takes two blocks here and leaves five to the last fill.
    constexpr std::ptrdiff_t kBlock = 16;
    for (; to - from >= kBlock; from += kBlock) std::fill_n(from, kBlock, pixel);
    std::fill(from, to, pixel);
}

// Paints [x0, x1) of one row in device coordinates. Nothing is checked against the image here, so
// the run must already be clipped. The solid cases come first because they need no pattern lookup.
void PaintRun(QRgb* line, const ResolvedPaint& p, int y, int x0, int x1) {
    if (p.solid && p.kind == ResolvedPaint::kCopy) {
        FillPixels(line + x0, line + x1, p.fg);
        return;
    }
    if (p.solid && p.kind == ResolvedPaint::kMin) {
        for (int x = x0; x < x1; ++x) line[x] = MinRgb(p.fg, line[x]);
        return;
    }
    if (p.solid) {
        for (int x = x0; x < x1; ++x) line[x] = Apply(p, true, line[x]);
        return;
    }
    // The unsigned conversion makes rows above the origin wrap properly: a difference of -1
    // becomes 0xFFFFFFFF, and its low three bits give row 7, where a signed remainder would give
    // -1.
    const UInt8 row = p.pat.pat[unsigned(y - p.patOriginY) & 7u];
    for (int x = x0; x < x1; ++x) {
        // The leftmost pixel of a pattern row is its highest bit. Ten pixels right of the origin,
        // 10 & 7 is 2, so bit 5 is read.
        const bool bit = (row >> (7 - (unsigned(x - p.patOriginX) & 7u))) & 1u;
        line[x] = Apply(p, bit, line[x]);
    }
}

// Painter ports (printers) get the nearest Qt composition; patterns other than
// all-set and all-clear print solid.
void PaintRect(QPainter& painter, const ResolvedPaint& p, const QRect& r) {
    // The composition mode set below must not leak into later drawing with the same painter, so
    // each path out of the switch, including the early break for an empty pattern, reaches the
    // restore.
    painter.save();
    QColor color = QColor::fromRgb(p.empty ? p.bk : p.fg);
    switch (p.kind) {
        case ResolvedPaint::kXor:
            if (p.empty) break;
            painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            // White has all colour bits set, so combining it by exclusive or inverts the
            // destination, as Apply does for pixels.
            painter.fillRect(r, Qt::white);
            break;
        case ResolvedPaint::kMin:
            painter.setCompositionMode(QPainter::CompositionMode_Darken);
            painter.fillRect(r, color);
            break;
        case ResolvedPaint::kOr:
            if (!p.empty) painter.fillRect(r, color);
            break;
        case ResolvedPaint::kBic:
            if (!p.empty) painter.fillRect(r, QColor::fromRgb(p.bk));
            break;
        default:
            painter.fillRect(r, color);
            break;
    }
    painter.restore();
}

// One fill in progress: the resolved paint, the clip, and where the pixels go. CanDraw must have
// answered true before Run or Rect is called, because both use the painter without a test when
// there is no image. The port and its image have to outlive the object.
class Filler {
public:
    Filler(GrafPort& port, const QDPaint& paint)
        : mPort(port), mPaint(Resolve(port, paint)), mClip(port.DeviceClip()), mImage(port.Pixels()) {
        // An empty clip also counts as a rectangle here, and CanDraw turns it away before anything
        // is painted.
        mClipIsRect = mClip.rectCount() <= 1;
        mClipRect = mClip.boundingRect();
        // Once for the whole fill: asking the image for each row's line would ask it to detach each time.
        if (mImage != nullptr) {
            mBits = mImage->bits();
            mStride = mImage->bytesPerLine();
        }
    }

    // The image takes precedence: the painter is used only when the port has no pixels.
    bool CanDraw() const { return (mImage != nullptr || mPort.painter != nullptr) && !mClip.isEmpty(); }

    // A run in device coordinates.
    void Run(int y, int x0, int x1) {
        // The common case of a plain rectangular clip skips walking the region for each run.
        if (mClipIsRect) {
            Clipped(y, x0, x1, mClipRect);
            return;
        }
        // The rectangles of a QRegion do not overlap, so a run split among them still touches each
        // pixel once, which the inverting modes depend on.
        for (const QRect& r : mClip) Clipped(y, x0, x1, r);
    }

    void Rect(const QRect& r) {
        if (mImage != nullptr) {
            // QRect's right and bottom are the last pixel inside, while runs end one past it,
            // hence the added one.
            for (int y = r.top(); y <= r.bottom(); ++y) Run(y, r.left(), r.right() + 1);
            return;
        }
        // A painter gets whole clipped rectangles rather than rows, which keeps the number of
        // drawing commands small.
        for (const QRect& c : mClip) {
            const QRect part = c & r;
            if (!part.isEmpty()) PaintRect(*mPort.painter, mPaint, part);
        }
    }

private:
    void Clipped(int y, int x0, int x1, const QRect& c) {
        if (y < c.top() || y > c.bottom()) return;
        x0 = std::max(x0, c.left());
        x1 = std::min(x1, c.right() + 1);
        if (x0 >= x1) return;
        if (mImage != nullptr) {
            // The stride counts bytes, so it is added to the byte pointer before the cast to
            // 32-bit pixels.
            PaintRun(reinterpret_cast<QRgb*>(mBits + y * mStride), mPaint, y, x0, x1);
        } else {
            PaintRect(*mPort.painter, mPaint, QRect(x0, y, x1 - x0, 1));
        }
    }

    GrafPort& mPort;
    ResolvedPaint mPaint;
    QRegion mClip;
    QImage* mImage;
    uchar* mBits = nullptr;
    qsizetype mStride = 0;
    bool mClipIsRect = true;
    QRect mClipRect;
};

// Where on [x0, x1) a test that changes its answer at most once along the
// row holds: [first, end) of the run, empty where it holds nowhere.
template <class Test>
std::pair<int, int> MonotoneRun(int x0, int x1, Test test) {
    if (x0 >= x1) return {x0, x0};
    const bool atStart = test(x0);
    // The answer changes at most once, so equal ends mean that it is the same everywhere between
    // them. Past this line a change is certain to exist, which the search below relies on.
    if (atStart == test(x1 - 1)) return atStart ? std::pair{x0, x1} : std::pair{x0, x0};
    // The first pixel whose answer differs from the first one's.
    int low = x0 + 1, high = x1 - 1;
    // Everything before low answers like the first pixel, and high answers differently. If the
    // test holds for 0 to 3 on [0, 10), low and high go from 1 and 9 to 1 and 5, 4 and 5, then 4
    // and 4, and the run is [0, 4).
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (test(mid) != atStart) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    return atStart ? std::pair{x0, low} : std::pair{low, x1};
}

// The pixels of a row inside both edges of a wedge: each edge's test is a
// half-plane, so it changes its answer once at most along the row (in floating
// point too, where every step is monotonic), and the row costs a few tests
// rather than one a pixel.
template <class AfterFirst, class BeforeLast>
std::pair<int, int> WedgeRun(int x0, int x1, AfterFirst afterFirst, BeforeLast beforeLast) {
    // The two runs are intersected. Where they do not meet, the first number comes out equal to or
    // greater than the second, so the caller must test for that before using the pair.
    const auto [a0, a1] = MonotoneRun(x0, x1, afterFirst);
    const auto [b0, b1] = MonotoneRun(x0, x1, beforeLast);
    return {std::max(a0, b0), std::min(a1, b1)};
}

// Adds the run cut to the area's columns, unless nothing of it is left.
void AddClipped(SpanList& spans, int y, int x0, int x1, const QRect& within) {
    // Only the columns are cut; the callers keep y within the area by their loop bounds.
    x0 = std::max(x0, within.left());
    x1 = std::min(x1, within.right() + 1);
    if (x1 > x0) spans.push_back({y, x0, x1});
}

}  // namespace

namespace QDRaster {

QDPaint PenPaint(const GrafPort& port) {
    return QDPaint{port.pen.pnMode, port.pen.pnPat, port.fg, port.bk, port.hiliteColor};
}

QDPaint ErasePaint(const GrafPort& port) {
    // The white pattern has no bit set, so copying it lays down the background colour everywhere.
    return QDPaint{patCopy, QDPatterns::kWhite, port.fg, port.bk, port.hiliteColor};
}

// Takes the port as changeable because the highlight request lasts for one inversion: reading it
// clears it. Calling this twice for one drawing would highlight the first time and plainly invert
// the second.
QDPaint InvertPaint(GrafPort& port) {
    const SInt16 mode = port.hiliteNext ? SInt16(hilite) : SInt16(patXor);
    port.hiliteNext = false;
    return QDPaint{mode, QDPatterns::kBlack, port.fg, port.bk, port.hiliteColor};
}

QDPaint PatternPaint(const GrafPort& port, const Pattern& pat) {
    return QDPaint{patCopy, pat, port.fg, port.bk, port.hiliteColor};
}

// Each span is painted on its own, so with an inverting mode spans that overlap would cancel where
// they meet. Callers with heaped spans must merge them first.
void FillSpans(GrafPort& port, const SpanList& spans, const QDPaint& paint) {
    if (spans.empty()) return;
    Filler filler(port, paint);
    if (!filler.CanDraw()) return;
    const int dx = port.dx();
    const int dy = port.dy();
    // Without an image the spans go to the painter as rectangles one row high.
    if (port.image == nullptr && port.ownedImage == nullptr) {
        for (const Span& s : spans) filler.Rect(QRect(s.x0 + dx, s.y + dy, s.x1 - s.x0, 1));
        return;
    }
    for (const Span& s : spans) filler.Run(s.y + dy, s.x0 + dx, s.x1 + dx);
}

void FillRegion(GrafPort& port, const QRegion& localRgn, const QDPaint& paint) {
    if (localRgn.isEmpty()) return;
    Filler filler(port, paint);
    if (!filler.CanDraw()) return;
    for (const QRect& r : localRgn.translated(port.dx(), port.dy())) filler.Rect(r);
}

QRect ReachableArea(const GrafPort& port) {
    // The clip is in device coordinates, so the port's offset is taken off again. This is only a
    // bounding box; Filler still clips exactly when the clip has another shape.
    return port.DeviceClip().boundingRect().translated(-port.dx(), -port.dy());
}

bool RepaintsAlike(const GrafPort& port, const QDPaint& paint) {
    const ResolvedPaint::Kind kind = Resolve(port, paint).kind;
    // Exclusive or undoes itself on the second pass, and highlighting swaps its two colours back.
    // The other kinds give the same pixel again when repeated.
    return kind != ResolvedPaint::kXor && kind != ResolvedPaint::kHilite;
}

QRegion SpansToRegion(const SpanList& spans) {
    std::vector<QRect> rects;
    rects.reserve(spans.size());
    for (const Span& s : spans) {
        if (s.x1 <= s.x0) continue;
        QRect r(s.x0, s.y, s.x1 - s.x0, 1);
        // Consecutive spans with equal ends on successive rows grow into one rectangle, so rows 5,
        // 6 and 7 of [2, 9) cost the region a single union instead of three. Only the last
        // rectangle is compared, so the order of the spans affects the speed but not the result.
        if (!rects.empty() && rects.back().left() == r.left() && rects.back().right() == r.right() &&
            rects.back().bottom() + 1 == s.y) {
            rects.back().setBottom(s.y);
        } else {
            rects.push_back(r);
        }
    }
    QRegion region;
    // A union, so spans that overlap are counted once.
    for (const QRect& r : rects) region += r;
    return region;
}

SpanList RectSpans(const Rect& r, const QRect& within) {
    SpanList spans;
    if (r.right <= r.left || r.bottom <= r.top) return spans;
    const int endRow = EndRow(r.bottom, within);
    for (int y = FirstRow(r.top, within); y < endRow; ++y) AddClipped(spans, y, r.left, r.right, within);
    return spans;
}

QRegion FrameRectRegion(const Rect& r, int penWidth, int penHeight) {
    if (r.right <= r.left || r.bottom <= r.top || penWidth <= 0 || penHeight <= 0) return {};
    const QRect outer(r.left, r.top, r.right - r.left, r.bottom - r.top);
    const QRect inner = outer.adjusted(penWidth, penHeight, -penWidth, -penHeight);
    // When the pen covers the middle there is no hole to cut. A 10 x 10 rectangle with a pen 5
    // wide leaves an inner width of 0 and is filled whole.
    if (inner.width() <= 0 || inner.height() <= 0) return QRegion(outer);
    return QRegion(outer).subtracted(QRegion(inner));
}

// The row is measured at its centre, j + 0.5. For an 8 x 8 oval and j = 0, yc is -3.5, t is about
// 0.234 and half about 1.94, so the inset rounds to 2 and the row keeps 4 pixels. Both w and h
// must be at least 1, as h divides.
int OvalInset(int w, int h, int j) {
    const double rx = w / 2.0;
    const double ry = h / 2.0;
    const double yc = j + 0.5 - ry;
    const double t = 1.0 - (yc * yc) / (ry * ry);
    const double half = t > 0 ? rx * std::sqrt(t) : 0.0;
    int inset = int(std::lround(rx - half));
    // The cap keeps every row visible: at least one pixel for an odd width and two for an even
    // one.
    return std::min(inset, (w - 1) / 2);
}
SpanList OvalSpans(const Rect& r, const QRect& within) {
    SpanList spans;
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return spans;
    const int endRow = EndRow(r.bottom, within);
    for (int y = FirstRow(r.top, within); y < endRow; ++y) {
        // The inset is measured from the full rectangle and not from the visible part, so clipping
        // never changes the curve.
        const int inset = OvalInset(w, h, y - r.top);
        AddClipped(spans, y, r.left + inset, r.right - inset, within);
    }
    return spans;
}

SpanList RoundRectSpans(const Rect& r, int ovalWidth, int ovalHeight, const QRect& within) {
    SpanList spans;
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return spans;
    // A corner oval larger than the rectangle is cut to it, and a negative size becomes 0, which
    // gives square corners through RectSpans.
    const int ow = std::clamp(ovalWidth, 0, w);
    const int oh = std::clamp(ovalHeight, 0, h);
    if (ow == 0 || oh == 0) return RectSpans(r, within);
    const int endRow = EndRow(r.bottom, within);
    for (int y = FirstRow(r.top, within); y < endRow; ++y) {
        const int j = y - r.top;
        int inset = 0;
        if (j < oh / 2) {
            inset = OvalInset(ow, oh, j);
        } else if (j >= h - oh / 2) {
            // The last rows use the lower half of the corner oval. With h = 20 and oh = 8, row 16
            // maps to oval row 4 and row 19 to oval row 7.
            inset = OvalInset(ow, oh, oh - (h - j));
        }
        AddClipped(spans, y, r.left + inset, r.right - inset, within);
    }
    return spans;
}

SpanList ArcSpans(const Rect& r, int startAngle, int arcAngle, const QRect& within) {
    if (arcAngle >= 360 || arcAngle <= -360) return OvalSpans(r, within);
    if (arcAngle < 0) {
        // A backward sweep becomes a forward one from its other end: start 90 with arc -30 turns
        // into start 60 with arc 30.
        startAngle += arcAngle;
        arcAngle = -arcAngle;
    }
    SpanList spans;
    if (arcAngle == 0) return spans;
    // The second addition and remainder bring negative angles into range, since the C++ remainder
    // keeps the sign: -90 becomes 270.
    startAngle = ((startAngle % 360) + 360) % 360;
    // Angles are taken on the oval squashed to a circle, so 45 degrees meets the
    // corner. A wedge of at most half a turn is what lies clockwise of its first
    // edge and anticlockwise of its last; a larger one is the rest of the smaller.
    const bool complement = arcAngle > 180;
    const double from = (complement ? startAngle + arcAngle : startAngle) * std::numbers::pi / 180.0;
    const double to = (complement ? startAngle + 360 : startAngle + arcAngle) * std::numbers::pi / 180.0;
    // Angle 0 points up and angles grow clockwise, as y grows downwards: 0 gives (0, -1) and 90
    // gives (1, 0).
    const double fx = std::sin(from), fy = -std::cos(from);
    const double tx = std::sin(to), ty = -std::cos(to);
    const double cx = (r.left + r.right) / 2.0;
    const double cy = (r.top + r.bottom) / 2.0;
    const double rx = (r.right - r.left) / 2.0;
    const double ry = (r.bottom - r.top) / 2.0;
    // An empty rectangle yields no rows here, so rx and ry are never zero where the loop divides
    // by them.
    for (const Span& row : OvalSpans(r, within)) {
        const double ay = (row.y + 0.5 - cy) / ry;
        auto ax = [&](int x) { return (x + 0.5 - cx) / rx; };
        // The first edge is included and the last is not, so that two arcs meeting at an angle do
        // not both take a pixel whose centre lies on the shared edge.
        const auto [first, last] = WedgeRun(
            row.x0, row.x1, [&](int x) { return fx * ay - fy * ax(x) >= 0; },
            [&](int x) { return ax(x) * ty - ay * tx > 0; });
        if (!complement) {
            if (first < last) spans.push_back({row.y, first, last});
            continue;
        }
        // The left-out wedge does not touch this row, so the whole row belongs to the arc.
        if (first >= last) {
            spans.push_back(row);
            continue;
        }
        // What remains lies on either side of the left-out wedge, which is how one row can yield
        // two runs.
        if (row.x0 < first) spans.push_back({row.y, row.x0, first});
        if (last < row.x1) spans.push_back({row.y, last, row.x1});
    }
    return spans;
}

SpanList PolygonSpans(const std::vector<Point>& points, const QRect& within) {
    SpanList spans;
    if (points.size() < 3) return spans;
    int top = INT_MAX;
    int bottom = INT_MIN;
    for (const Point& p : points) {
        top = std::min(top, int(p.v));
        bottom = std::max(bottom, int(p.v));
    }
    std::vector<double> xs;
    const int endRow = EndRow(bottom, within);
    for (int y = FirstRow(top, within); y < endRow; ++y) {
        // Vertices have whole coordinates, so a row's centre never falls on one and each edge is
        // clearly crossed or not.
        const double yc = y + 0.5;
        xs.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            const Point& a = points[i];
            const Point& b = points[(i + 1) % points.size()];
            // Skips edges that stay on one side of the row. Horizontal edges always do, so the
            // division below never meets a zero height.
            if ((a.v <= yc) == (b.v <= yc)) continue;
            xs.push_back(a.h + (yc - a.v) * (b.h - a.h) / double(b.v - a.v));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Both ends round to the first pixel whose centre is at or right of the crossing, so
            // shapes sharing an edge neither overlap nor leave a gap. Crossings at 2.5 and 6.2
            // give [2, 6).
            const int x0 = int(std::ceil(xs[i] - 0.5));
            const int x1 = int(std::ceil(xs[i + 1] - 0.5));
            AddClipped(spans, y, x0, x1, within);
        }
    }
    return spans;
}

}  // namespace QDRaster
