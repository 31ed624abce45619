// The swept pen and the oval nib along a pen's lines, and the merging of the
// runs that sweeps and scrubbing erasers heap on one another. A sweep works
// row by row from each line's steps, never nib by nib, so a long stroke with a
// wide nib costs a few sums a row. Runs are cut to `within` (local coordinates).
#pragma once

#include <cstddef>
#include <vector>

#include "QDRaster.h"

namespace QDRaster {
// The swept pen along the lines through the points in turn: the pen rectangle at
// every step of each line, ends included. Where a line's run on a row touches the
// run of the line before it, the two are one run, so the nib at their shared end
// and the overlap of a slow stroke are painted once; lines further apart may
// still overlap (runs in no order, several a row).
void PolyLineSpans(const Point* points, size_t count, int penWidth, int penHeight, const QRect& within,
                   SpanList& spans);
// The pixels a line steps through, ends included: the longer axis moves one pixel
// a step, the other when its share of the line has grown by a whole pixel.
void LineSteps(Point from, Point to, std::vector<Point>& steps);
// A width x height oval at every step of the lines through the corners in turn
// (the top left of the oval's rectangle), joined as PolyLineSpans joins a pen's lines.
void OvalLineSpans(const Point* corners, size_t count, int width, int height, const QRect& within, SpanList& spans);
// Puts the runs in order, row by row and left to right, and makes the runs of a
// row that overlap or touch one run.
SpanList& MergeSpans(SpanList& spans);
// As MergeSpans where the runs are heaped on one another (a scrubbing eraser
// leaves hundreds a row), which it does fast; leaves other runs as they are.
SpanList& MergeHeapedSpans(SpanList& spans);
}  // namespace QDRaster
