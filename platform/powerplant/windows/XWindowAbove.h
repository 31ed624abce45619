// A mapped window's wish to stay above the others, said to the window
// manager as a client says it once its window is managed (the EWMH
// _NET_WM_STATE_ABOVE state). Said through the window's flags instead, Qt
// would make a new X window for it at its next showing, and the window
// manager would forget the window's place and stacking.
#pragma once

#include <cstdint>

namespace XWindowAbove {

// Nothing where Qt is not on an X server.
void Restate(std::uint32_t inWindow);

}  // namespace XWindowAbove
