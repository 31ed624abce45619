// How the mappers turn a mapped coordinate into whole pixels.
#pragma once

#include <cmath>
#include <limits>

#include "ToolboxTypes.h"

namespace MapperRounding {

// Adds 0.5 and truncates toward zero (so -2.5 gives -2, not -3). A value past
// the 32-bit range pins to its end and NaN gives 0, so no conversion is ever
// made from a value that does not fit.
inline SInt32 ToPixel(double value) {
    if (std::isnan(value)) return 0;
    const double shifted = value + 0.5;
    if (shifted >= double(std::numeric_limits<SInt32>::max())) return std::numeric_limits<SInt32>::max();
    if (shifted <= double(std::numeric_limits<SInt32>::min())) return std::numeric_limits<SInt32>::min();
    return SInt32(shifted);
}

}  // namespace MapperRounding
