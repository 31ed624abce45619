// How the mappers turn a mapped coordinate into whole pixels.
#pragma once

#include "FloatToInt.h"
#include "ToolboxTypes.h"

namespace MapperRounding {

// Adds 0.5 and truncates toward zero (so -2.5 gives -2, not -3). A value past
// the 32-bit range pins to its end and NaN gives 0, so no conversion is ever
// made from a value that does not fit.
inline SInt32 ToPixel(double value) { return TruncateToInt32(value + 0.5); }

}  // namespace MapperRounding
