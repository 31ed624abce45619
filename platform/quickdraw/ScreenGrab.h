// A picture of what a display shows now, recorded as the screen's pixels
// copied onto themselves inside an open picture. The window system gives the
// pixels where it can (X11, XWayland); elsewhere (a Wayland desktop) the
// desktop's screenshot portal does, if the session offers one.
#pragma once

#include <string>

#include "DisplayList.h"
#include "Pictures.h"

class QImage;
class QRect;

// nullptr, with the reason, when the display's pixels cannot be had.
PicHandle GrabScreenPicture(GDHandle device, std::string& outWhyNot);

// The part of a picture of the whole desktop that shows one display, both bounds in the desktop's logical
// frame; the picture may have more pixels than the frame has points (a scaled desktop). Null when the picture
// does not hold the display.
QImage DisplayPartOfDesktop(const QImage& desktop, const QRect& desktopBounds, const QRect& displayBounds);
