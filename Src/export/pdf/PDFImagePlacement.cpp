#include "PDFImagePlacement.h"

#include <algorithm>

namespace PDFLayout {
namespace {

// One percent below the exact fit, so rounding never pushes the image over;
// but never below 1 percent where 1 percent fits, so the largest page image
// (32767 pixels) still shows. Only an image over 100 times the space gets 0.
UInt64 FitPercent(UInt64 space, UInt64 size) {
    const UInt64 exact = space * 100 / size;
    return exact <= 1 ? exact : exact - 1;
}

}  // namespace

ImagePlacement PlaceImage(UInt32 imageWidth, UInt32 imageHeight, UInt32 pageWidth, UInt32 pageHeight, UInt32 border) {
    const UInt64 w = imageWidth;
    const UInt64 h = imageHeight;
    const UInt64 b = border;
    const UInt64 aw = pageWidth > 2 * b ? pageWidth - 2 * b : 0;
    const UInt64 ah = pageHeight > 2 * b ? pageHeight - 2 * b : 0;
    const bool tooWide = w > aw;
    const bool tooHigh = h > ah;

    UInt64 p = 100;
    if (tooWide && tooHigh) {
        // The side with the larger excess in points decides; equal excess goes by the width.
        p = (h - ah) <= (w - aw) ? FitPercent(aw, w) : FitPercent(ah, h);
    } else if (tooHigh) {
        p = FitPercent(ah, h);
    } else if (tooWide) {
        p = FitPercent(aw, w);
    }
    // Going by the larger excess can still leave the other side too large
    // (2000 x 1600 in landscape); that side's scale is then taken instead, so
    // the image always stays inside the border.
    if (w * p / 100 > aw) p = std::min(p, FitPercent(aw, w));
    if (h * p / 100 > ah) p = std::min(p, FitPercent(ah, h));

    ImagePlacement placement;
    placement.percent = UInt32(p);
    placement.width = UInt32(w * p / 100);
    placement.height = UInt32(h * p / 100);
    placement.x = UInt32((aw - placement.width) / 2 + b);
    placement.y = UInt32((ah - placement.height) / 2 + b);
    return placement;
}

}  // namespace PDFLayout
