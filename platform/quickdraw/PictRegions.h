// Regions as pictures store them: a size, the bounding box, then for every
// scanline where the outline changes the scanline and the positions where
// coverage flips compared with the line above; a bare box is a rectangle.
// Read, a region's rows are checked whole but made into rectangles only
// within the area where they can show.
#pragma once

#include <QRect>
#include <QRegion>
#include <QSize>
#include <vector>

#include "PictBytes.h"
#include "QuickDraw.h"

struct PictRegion {
    Rect box;
    const UInt8* rows = nullptr;  // within the picture's bytes
    size_t size = 0;              // 0: the box alone
};

// Throws PictFormatError for a region too small or with rows that run past its size.
PictRegion ReadPictRegion(PictReader& ioIn);

// The region's part within `area` (picture coordinates). Of the points left
// of the area only their count's parity is kept, and rows outside it are
// passed over, so a region costs what its part in the area costs.
QRegion PictRegionWithin(const PictRegion& inRegion, const QRect& inArea);

// Where a region can show in a port, in the picture's coordinates `coords`
// drawn to `dst`: the port's reach grown by `margin` pixels (a framed region's
// pen, so that no outline is drawn where the region was cut), mapped back into
// the picture with a unit to spare for rounding.
QRect PictAreaShown(const QRect& inReach, QSize inMargin, const Rect& inCoords, const Rect& inDst);

// A region of the picture's coordinates in the destination's, rectangle by rectangle.
QRegion MapPictRegion(const QRegion& inRegion, const Rect& inCoords, const Rect& inDst);

// The rows of a region as a picture stores them, ending in 0x7FFF.
std::vector<SInt16> PictRegionRows(const QRegion& inRegion);

// Empty for an empty rectangle.
QRegion PictRectRegion(const Rect& inRect);
