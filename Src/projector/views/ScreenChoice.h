// The one way to ask the user for a screen: the projector's turn-on and the
// projector preferences both go through it. Until a screen selection dialog is
// installed there is no asking: projector mode takes the screen proposed to
// it, and the preferences cannot choose another.
#pragma once

#include <functional>

#include "DisplayList.h"

namespace ScreenChoice {

// The dialog on ioScreen; true with the chosen screen in ioScreen, false when cancelled.
// askAlways: ask even when only one screen is active.
using Chooser = std::function<bool(GDHandle& ioScreen, bool askAlways)>;

void SetChooser(Chooser chooser);
bool HasChooser();
// False without a dialog.
bool Choose(GDHandle& ioScreen, bool askAlways);

}  // namespace ScreenChoice
