// Checked truncation of floating-point values to integers. Converting NaN,
// an infinity or an out-of-range value with a plain cast is undefined; these
// truncate toward zero, clamp to the type's range and give 0 for NaN.
#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

#include "ToolboxTypes.h"

template <typename Int>
inline Int TruncateTo(double value) {
    static_assert(std::is_integral_v<Int>);
    if (std::isnan(value)) return 0;
    // The bounds as doubles: the lower is exact; the upper is rounded up to a
    // power of two, so "at or above" catches everything that does not fit.
    constexpr double lower = double(std::numeric_limits<Int>::min());
    constexpr double upper = double(std::numeric_limits<Int>::max());
    if (value <= lower) return std::numeric_limits<Int>::min();
    if (value >= upper) return std::numeric_limits<Int>::max();
    return Int(value);
}

inline SInt16 TruncateToInt16(double value) { return TruncateTo<SInt16>(value); }
inline SInt32 TruncateToInt32(double value) { return TruncateTo<SInt32>(value); }
inline UInt32 TruncateToUInt32(double value) { return TruncateTo<UInt32>(value); }
inline SInt64 TruncateToInt64(double value) { return TruncateTo<SInt64>(value); }
