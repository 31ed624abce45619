#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "DisplayList.h"
#include "EventPoster.h"
#include "SystemPosters.h"

namespace {

std::mutex gMutex;
EventPosting::Factory gFactory;
Point gMainOrigin;

bool IsWaylandSession() {
    const char* type = std::getenv("XDG_SESSION_TYPE");
    if (type != nullptr && std::strcmp(type, "wayland") == 0) return true;
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return wayland != nullptr && *wayland != '\0';
}

// The union of the displays' global bounds: the range a uinput pointer spans.
Rect Desktop() {
    Rect all{0, 0, 0, 0};
    for (GDHandle device = GetDeviceList(); device != nullptr; device = GetNextDevice(device)) {
        const Rect& r = device->gdRect;
        if (all.right <= all.left) {
            all = r;
            continue;
        }
        all.left = std::min(all.left, r.left);
        all.top = std::min(all.top, r.top);
        all.right = std::max(all.right, r.right);
        all.bottom = std::max(all.bottom, r.bottom);
    }
    return all;
}

}  // namespace

std::unique_ptr<AEventPoster> EventPosting::OpenSystemPoster(Point mainOrigin, std::string& outWhyNot) {
    std::string xWhyNot;
    std::string portalWhyNot;
    std::string uinputWhyNot;
    // Under Wayland, XTest only reaches the X clients of the compatibility server. The desktop's portal
    // asks the user; /dev/uinput, which every program of a user who was given it can write, serves only
    // where the desktop has no portal, never around the user's no.
    if (IsWaylandSession()) {
        bool offered = false;
        if (auto poster = OpenPortalPoster(mainOrigin, "", offered, portalWhyNot)) return poster;
        if (offered) {
            outWhyNot =
                "Projector mode cannot move the pointer through the desktop's remote-desktop portal: " + portalWhyNot;
            return nullptr;
        }
    } else if (auto poster = OpenXTestPoster(mainOrigin, xWhyNot)) {
        return poster;
    }
    if (auto poster = OpenUInputPoster(Desktop(), uinputWhyNot)) return poster;
    if (IsWaylandSession()) {
        outWhyNot =
            "Projector mode needs the desktop's remote-desktop portal or write access to /dev/uinput in a "
            "Wayland session: " +
            portalWhyNot + "; " + uinputWhyNot;
    } else {
        outWhyNot =
            "Projector mode needs an X display with the XTEST extension or write access to /dev/uinput: " + xWhyNot +
            "; " + uinputWhyNot;
    }
    return nullptr;
}

void EventPosting::SetFactory(Factory factory) {
    std::lock_guard lock(gMutex);
    gFactory = std::move(factory);
}

void EventPosting::SetMainOrigin(Point origin) {
    std::lock_guard lock(gMutex);
    gMainOrigin = origin;
}

std::unique_ptr<AEventPoster> EventPosting::OpenPoster(std::string& outWhyNot) {
    Factory factory;
    Point origin;
    {
        std::lock_guard lock(gMutex);
        factory = gFactory;
        origin = gMainOrigin;
    }
    return factory ? factory(outWhyNot) : OpenSystemPoster(origin, outWhyNot);
}
