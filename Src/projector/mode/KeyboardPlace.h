// Where the on-screen keyboard's window stands on the projected screen: at
// the bottom, centred, where a presenter looks for an on-screen keyboard,
// and never over the dashboard, whose buttons (the one that closes the
// keyboard among them) must stay within reach.
#pragma once

#include "ToolboxTypes.h"

namespace KeyboardPlace {

// The top-left of a window inWidth x inHeight (its frame included) on inScreen: the bottom centred; where that
// covers inKeepClear, just above it; where there is no room above it either, the bottom all the same. A window
// wider than the screen starts at its left edge. An empty inKeepClear keeps nothing clear.
Point ClearOf(const Rect& inScreen, SInt16 inWidth, SInt16 inHeight, const Rect& inKeepClear);

}  // namespace KeyboardPlace
