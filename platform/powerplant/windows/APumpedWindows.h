// What the event pump asks of the windows: the front one with something to
// redraw, pushing what was drawn to the screen, and where a point of the
// screen falls in a window's port. The windows answer it once one exists, so
// the pump stands below them and below all that they include.
#pragma once

#include "QuickDraw.h"

class APumpedWindows {
public:
    virtual ~APumpedWindows() = default;
    // The id of the frontmost window with something to redraw; false when none has one.
    virtual bool FindWindowToUpdate(UInt32& outWindowID) const = 0;
    // Pushes what was drawn into each window's backing image since the last flush to the screen.
    virtual void FlushAll() = 0;
    // A global ioPoint in the coordinates of the window whose port inPort is; false, ioPoint kept, when no
    // window draws into inPort.
    virtual bool GlobalToWindowPort(GrafPtr inPort, Point& ioPoint) const = 0;
};
