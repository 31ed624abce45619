// Where an image goes on a PDF page: scaled in whole percent to fit inside the
// border (never enlarged) and centred in the space the border leaves.
#pragma once

#include "ToolboxTypes.h"

namespace PDFLayout {

struct ImagePlacement {
    UInt32 percent = 100;
    UInt32 width = 0;  // drawn size in points
    UInt32 height = 0;
    UInt32 x = 0;  // lower left corner in points
    UInt32 y = 0;
    friend bool operator==(const ImagePlacement&, const ImagePlacement&) = default;
};

// imageWidth and imageHeight in pixels; the page and border in points.
ImagePlacement PlaceImage(UInt32 imageWidth, UInt32 imageHeight, UInt32 pageWidth, UInt32 pageHeight, UInt32 border);

}  // namespace PDFLayout
