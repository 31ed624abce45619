// The window a mapped window stands by, said to the window manager as the
// window's WM_TRANSIENT_FOR. Qt names it only as it maps the window: hidden
// and shown again for it, the window would be off the screen for a moment,
// and a click in that moment would reach whatever lies beneath.
#pragma once

#include <cstdint>

namespace XWindowOwner {

// Whether Qt is on an X server, whose window manager follows the owner a window names.
bool IsAvailable();
// Nothing where Qt is not on an X server.
void Restate(std::uint32_t inWindow, std::uint32_t inOwner);

}  // namespace XWindowOwner
