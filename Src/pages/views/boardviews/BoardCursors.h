// The cursors of a board view, by the ids CCursorUtil takes: the framework's
// own (SystemCursors.h) and the program's, positive, the colour cursors of the
// pens negative.
#pragma once

#include "SystemCursors.h"
#include "ToolboxTypes.h"

constexpr SInt16 kCursor_Arrow = kArrowCursor;
constexpr SInt16 kCursor_IBeam = kIBeamCursor;  // the text tool
constexpr SInt16 kCursor_Cross = kCrossCursor;  // the shape tools

// The reveal curtain and the spotlight.
constexpr SInt16 kCursor_OverCover = 1001;         // to move the curtain or the spotlight
constexpr SInt16 kCursor_ResizeVertical = 1002;    // the curtain's edge, the spotlight's top or bottom
constexpr SInt16 kCursor_ResizeHorizontal = 1003;  // the spotlight's left or right
constexpr SInt16 kCursor_ResizeRising = 1004;      // the spotlight ring's upper right or lower left
constexpr SInt16 kCursor_ResizeFalling = 1005;     // the spotlight ring's upper left or lower right
constexpr SInt16 kCursor_MovingCover = 1006;       // while the curtain or the spotlight moves

constexpr SInt16 kCursor_ZoomIn = 1100;
constexpr SInt16 kCursor_ZoomOut = 1101;  // the zoom tool with the option key

// The pens and erasers of the palette.
constexpr SInt16 kCursor_RedPen = -1003;
constexpr SInt16 kCursor_BlackPen = -1004;
constexpr SInt16 kCursor_GreenPen = -1005;
constexpr SInt16 kCursor_BluePen = -1006;
constexpr SInt16 kCursor_SmallEraser = -1007;
constexpr SInt16 kCursor_LargeEraser = -1008;
constexpr SInt16 kCursor_CustomPen = -1011;
constexpr SInt16 kCursor_Highlighter = -1012;
