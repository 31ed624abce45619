// The two system posters behind EventPosting::OpenSystemPoster. Each answers
// nullptr, with the reason, when its window system or device is not there.
#pragma once

#include <memory>
#include <string>

#include "EventPoster.h"

namespace EventPosting {

// XTest on the display named by DISPLAY; one connection under a mutex.
std::unique_ptr<AEventPoster> OpenXTestPoster(Point mainOrigin, std::string& outWhyNot);
// An absolute pointer and a keyboard made through /dev/uinput, spanning the
// given desktop size; works under any window system.
std::unique_ptr<AEventPoster> OpenUInputPoster(const Rect& desktop, std::string& outWhyNot);

}  // namespace EventPosting
