// Conversion of positions between a page's board units and the pixels of a
// view that shows the whole page at some size. Every form converts in place.
#pragma once

#include "CPenPosition.h"

class CPenList;

namespace PageMapping {

// Board units to view pixels, rounded, kept inside the view.
void MapToViewPosition(const CPenList& page, unsigned long viewWidth, unsigned long viewHeight, CPenPosition& p);
void MapToViewPosition(const CPenList& page, unsigned long viewWidth, unsigned long viewHeight, int& x, int& y);
// Truncated to whole pixels after being kept from going below 0.
void MapToViewPosition(const CPenList& page, unsigned long viewWidth, unsigned long viewHeight, double& x, double& y);

// View pixels to board units, truncated, kept inside the page.
void MapFromViewPosition(const CPenList& page, unsigned long viewWidth, unsigned long viewHeight, CPenPosition& p);
// Fractions stay unless clamp asks for whole units inside the page.
void MapFromViewPosition(const CPenList& page, unsigned long viewWidth, unsigned long viewHeight, double& x, double& y,
                         bool clamp);

}  // namespace PageMapping
