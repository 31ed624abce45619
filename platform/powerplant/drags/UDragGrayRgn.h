// Drags the grey outline of a region while the mouse button is held, inside a
// limit rectangle, as the Window Manager did; the mouse is pumped live.
#pragma once

#include "QuickDraw.h"

enum : SInt16 { noConstraint = 0, hAxisOnly = 1, vAxisOnly = 2 };
constexpr SInt32 kOutsideSlop = SInt32(0x80008000);

// Coordinates are local to the current port. Answers the offset moved, vertical in the high
// word and horizontal in the low word, or kOutsideSlop when the mouse was let go outside the slop rectangle.
SInt32 DragGrayRgn(RgnHandle inRgn, Point inStartPt, const Rect* inLimitRect, const Rect* inSlopRect, SInt16 inAxis,
                   void* inActionProc);
