// Whether the windows this program has hidden are gone from the screen. Qt
// unmaps a hidden window at once, but a window manager that framed it takes
// the frame down only when it gets to it, and until then the screen shows the
// window's last pixels there: a picture of the screen taken meanwhile shows
// the window.
#pragma once

#include "ToolboxTypes.h"

namespace UHiddenWindows {

// Runs the event pump until no hidden window of this program, nor the frame around it, is mapped on the X server,
// at most inLimitMs; false when one still is by then. Also true where Qt is not on an X server, which takes a hidden
// window off the screen itself.
bool WaitUntilOffScreen(SInt32 inLimitMs);

}  // namespace UHiddenWindows
