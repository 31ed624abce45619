// Where a window comes up on a screen too small for it: inside the screen's
// free area with the window manager's frame, the title bar and the top-left
// corner always on it. A window that fits stays exactly as it is.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace LWindowFit {

// The window's geometry (Qt's, without the frame) that puts inWhole, with inFrame around it, inside inArea. A
// resizable window shrinks to fit, never below inMinimum; a fixed one keeps its size. Where the platform places
// windows itself (inMovable false) only the size changes.
QRect FitInside(const QRect& inWhole, const QMargins& inFrame, const QRect& inArea, const QSize& inMinimum,
                bool inResizable, bool inMovable);

}  // namespace LWindowFit
