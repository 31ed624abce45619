// The windows of a projector calibration stand above every other window,
// without a frame, over the whole of the display being calibrated, and show
// no cursor: the presenter works at the board, not with the mouse.
#pragma once

#include "QuickDraw.h"

class LWindow;

namespace CalibrationWindows {

void CoverDisplay(LWindow& window, GDHandle device);
// Draws what is pending now and hands it to the display server, so that the
// board's light sensors see it without waiting for the event loop.
void PaintNow(LWindow& window);

}  // namespace CalibrationWindows
