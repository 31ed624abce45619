// Short labels in the desktop's small font, drawn by Qt with the desktop's
// smoothing: what the desktop's own programs show under icons and
// thumbnails, where the port's text is unsmoothed and of a fixed face.
#pragma once

#include <QFont>
#include <string>

#include "QuickDraw.h"

namespace UDesktopText {

// The desktop's smallest readable font where it names one smaller than its general font, else the
// general font a step smaller (five sixths, as style sheets make "smaller"); sized in pixels, and no
// taller a line than inMaxLineHeight.
QFont SmallFont(SInt16 inMaxLineHeight);
// The pixel height of a line of SmallFont(inMaxLineHeight); 0 without fonts.
SInt16 SmallLineHeight(SInt16 inMaxLineHeight);
// Mac OS Roman text centred in inFrame of the current port, in the port's foreground colour: set a
// little smaller when it is too wide, and cut with an ellipsis when it still is. Nothing without a
// drawable port or fonts.
void DrawSmallCentred(const std::string& inText, const Rect& inFrame);
// The pixel width of the text as DrawSmallCentred sets it in inFrame; 0 without fonts.
SInt16 SmallTextWidth(const std::string& inText, const Rect& inFrame);

}  // namespace UDesktopText
