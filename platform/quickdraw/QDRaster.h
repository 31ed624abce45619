// The rasteriser under every shape: shapes become runs of pixels (spans) in
// local coordinates, and one fill paints them with a transfer mode, clipped by
// the port. Painting a shape once (never overlapping pieces) keeps xor modes exact.
#pragma once

#include <QRegion>
#include <algorithm>
#include <vector>

#include "QDPort.h"

struct Span {
    int y = 0;
    int x0 = 0;  // first pixel
    int x1 = 0;  // one past the last pixel
    bool operator==(const Span&) const = default;
};
using SpanList = std::vector<Span>;

// What a fill paints with: a pattern selects the foreground (bit set) or the
// background colour (bit clear), and the mode combines that with what is there.
struct QDPaint {
    SInt16 mode = patCopy;
    Pattern pat = QDPatterns::kBlack;
    RGBColor fg;
    RGBColor bk{0xFFFF, 0xFFFF, 0xFFFF};
    RGBColor hilite;
};

namespace QDRaster {
// Paint of the pen, of erasing (background colour), of inverting, of a pattern.
QDPaint PenPaint(const GrafPort& port);
QDPaint ErasePaint(const GrafPort& port);
QDPaint InvertPaint(GrafPort& port);
QDPaint PatternPaint(const GrafPort& port, const Pattern& pat);

// Spans in local coordinates, at most one run a row unless said otherwise.
void FillSpans(GrafPort& port, const SpanList& spans, const QDPaint& paint);
// A region in local coordinates.
void FillRegion(GrafPort& port, const QRegion& localRgn, const QDPaint& paint);

QRegion SpansToRegion(const SpanList& spans);

// Where a drawing in the port can land, in local coordinates: the bounds of its
// clip within its pixels. Shapes are rasterised only there, so a shape far
// larger than the screen costs what its visible part costs.
QRect ReachableArea(const GrafPort& port);
// Every point a shape's coordinates can name: for shapes collected into regions.
inline const QRect kWholePlane(-0x10000, -0x10000, 0x20000, 0x20000);
// The rows of [top, bottom) that lie within the area: from FirstRow up to EndRow.
inline int FirstRow(int top, const QRect& within) { return std::max(top, within.top()); }
inline int EndRow(int bottom, const QRect& within) { return std::min(bottom, within.bottom() + 1); }

// Whether painting a pixel twice with the paint leaves what painting it once
// does (every mode but the inverting ones), so overlapping shapes may be painted as one.
bool RepaintsAlike(const GrafPort& port, const QDPaint& paint);

// Each shape's spans, cut to `within` (local coordinates).
SpanList RectSpans(const Rect& r, const QRect& within);
// The frame inside r, penWidth wide at the sides and penHeight at top and bottom.
QRegion FrameRectRegion(const Rect& r, int penWidth, int penHeight);
// How far row j of a w x h oval stands in from the oval's left and right edges.
int OvalInset(int w, int h, int j);
SpanList OvalSpans(const Rect& r, const QRect& within);
SpanList RoundRectSpans(const Rect& r, int ovalWidth, int ovalHeight, const QRect& within);
// Several runs a row where the wedge is cut by the angles.
SpanList ArcSpans(const Rect& r, int startAngle, int arcAngle, const QRect& within);
// Even-odd fill of a closed outline, sampled at pixel centres.
SpanList PolygonSpans(const std::vector<Point>& points, const QRect& within);
}  // namespace QDRaster
