// One path for every shape call: a shape is collected into a region being built,
// recorded into an open picture, or drawn with the pen, the background, an
// inversion or a pattern, in that order of precedence.
#pragma once

#include "PictRecorder.h"
#include "QDRaster.h"

namespace QDShape {

// The verbs of the shape calls, numbered as the picture opcodes add them.
enum Verb : UInt16 {
    kFrame = PictOp::kFrame,
    kPaint = PictOp::kPaint,
    kErase = PictOp::kErase,
    kInvert = PictOp::kInvert,
    kFill = PictOp::kFill
};

// `area` answers the shape's spans (local coordinates) within the area it is
// given, `frame` the framed outline within it, `record` writes the call into the picture.
template <class Area, class FrameArea, class Record>
void Draw(Verb verb, Area area, FrameArea frame, Record record, const Pattern* fillPat) {
    GrafPort* port = GetQDPort();
    if (port == nullptr) return;
    if (port->openRgn != nullptr) {
        *port->openRgn ^= QDRaster::SpansToRegion(area(port->openRgnArea));
        return;
    }
    if (port->picture != nullptr) {
        port->picture->Sync(*port);
        record(*port->picture);
        return;
    }
    if (port->penHidden > 0) return;
    const QRect within = QDRaster::ReachableArea(*port);
    if (within.isEmpty()) return;
    switch (verb) {
        case kFrame:
            QDRaster::FillRegion(*port, frame(within), QDRaster::PenPaint(*port));
            break;
        case kPaint:
            QDRaster::FillSpans(*port, area(within), QDRaster::PenPaint(*port));
            break;
        case kErase:
            QDRaster::FillSpans(*port, area(within), QDRaster::ErasePaint(*port));
            break;
        case kInvert:
            QDRaster::FillSpans(*port, area(within), QDRaster::InvertPaint(*port));
            break;
        case kFill:
            if (fillPat != nullptr) QDRaster::FillSpans(*port, area(within), QDRaster::PatternPaint(*port, *fillPat));
            break;
    }
}

// Shrinks a region by dh at the left and right and dv at top and bottom
// (grows it for negative values).
QRegion InsetRegion(const QRegion& rgn, int dh, int dv);

}  // namespace QDShape
