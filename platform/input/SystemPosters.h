// The system posters behind EventPosting::OpenSystemPoster. Each answers
// nullptr, with the reason, when its window system or device is not there.
#pragma once

#include <memory>
#include <string>

#include "EventPoster.h"

namespace EventPosting {

// XTest on the display named by DISPLAY; one connection under a mutex.
std::unique_ptr<AEventPoster> OpenXTestPoster(Point mainOrigin, std::string& outWhyNot);
// The pointer and keyboard of a session of the desktop's remote-desktop portal
// on the bus at busAddress (empty: the session bus), asked of the user; the
// posters of one bus share one session. outOffered says whether the desktop
// offers such a portal at all, so that nullptr is the user's or the portal's
// no only where it does.
std::unique_ptr<AEventPoster> OpenPortalPoster(Point mainOrigin, const std::string& busAddress, bool& outOffered,
                                               std::string& outWhyNot);
// An absolute pointer and a keyboard made through /dev/uinput, spanning the
// given desktop size; works under any window system.
std::unique_ptr<AEventPoster> OpenUInputPoster(const Rect& desktop, std::string& outWhyNot);

}  // namespace EventPosting
