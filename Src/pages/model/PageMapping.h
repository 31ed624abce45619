// Conversion of positions between a page's board units and the pixels of a
// view that shows the whole page at some size. Every form converts in place.
#pragma once

#include <cstddef>
#include <vector>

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

// Board units to view pixels as MapToViewPosition puts them, by comparisons
// instead of a division a coordinate: where a view shows many samples a pixel
// (thumbnails), a division a sample is much of the cost of drawing the page.
class ViewGrid {
public:
    // False where the page's metrics give no board units to divide into pixels.
    static bool Fits(const CPenList& page);
    // Requires Fits(page).
    ViewGrid(const CPenList& page, unsigned long viewWidth, unsigned long viewHeight);
    void MapToViewPosition(CPenPosition& p) {
        p.mX = mX.Place(p.mX);
        p.mY = mY.Place(p.mY);
    }

private:
    // The first board unit of each pixel after the first, in order. Pixel `at`
    // holds starts[at - 1] .. starts[at] - 1; a stroke's next sample most often
    // lies on the pixel found last or on one beside it.
    struct Axis {
        Axis(unsigned long pixels, SInt32 units);
        SInt32 Place(SInt32 v) {
            if (at > 0 && v < starts[at - 1]) {
                if (at == 1 || v >= starts[at - 2]) return SInt32(--at);
                return Search(v);
            }
            if (at < starts.size() && v >= starts[at]) {
                if (at + 1 == starts.size() || v < starts[at + 1]) return SInt32(++at);
                return Search(v);
            }
            return SInt32(at);
        }
        SInt32 Search(SInt32 v);
        std::vector<SInt32> starts;
        size_t at = 0;
    };
    Axis mX;
    Axis mY;
};

}  // namespace PageMapping
