// The framework's own cursors, by the ids the cursor calls take (colour
// cursors of the program's resources are negative, its black-and-white ones
// other positive ids).
#pragma once

#include "ToolboxTypes.h"

constexpr SInt16 kArrowCursor = 0;
constexpr SInt16 kIBeamCursor = 1;
constexpr SInt16 kCrossCursor = 2;
constexpr SInt16 kPlusCursor = 3;
constexpr SInt16 kWatchCursor = 4;
constexpr SInt16 kGrabCursor = 900;      // over a row that can be dragged
constexpr SInt16 kDraggingCursor = 901;  // a row being dragged
