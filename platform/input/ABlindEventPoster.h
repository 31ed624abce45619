// A poster that cannot read the pointer back (a uinput device, the desktop's
// portal): what it posted last is where the pointer went. The subclass posts
// and notes under mMutex.
#pragma once

#include <mutex>

#include "EventPoster.h"

class ABlindEventPoster : public AEventPoster {
public:
    Point GetMouse() override {
        std::lock_guard lock(mMutex);
        return mPosition;
    }
    bool IsButtonDown() override {
        std::lock_guard lock(mMutex);
        return mButtonDown;
    }

protected:
    std::mutex mMutex;
    Point mPosition;
    bool mButtonDown = false;
};
