// The system's mouse as projector mode drives it: moves, and presses and
// releases of the buttons, through the session's event poster. Any thread.
#pragma once

#include <atomic>
#include <memory>

#include "EventPoster.h"
#include "ToolboxTypes.h"

// No way to post system events in this session (no X display, no uinput).
constexpr OSErr err_NoEventPosting = -2802;

class CCursorDeviceLike {
public:
    // The session's poster; throws err_NoEventPosting, with the reason, when events cannot be posted.
    static std::unique_ptr<AEventPoster> OpenPosterOrThrow();

    // Opens the session's poster; throws err_NoEventPosting, with the reason, when there is none.
    CCursorDeviceLike();
    explicit CCursorDeviceLike(std::unique_ptr<AEventPoster> poster);
    virtual ~CCursorDeviceLike();
    CCursorDeviceLike(const CCursorDeviceLike&) = delete;
    CCursorDeviceLike& operator=(const CCursorDeviceLike&) = delete;

    // A move to (h, v) that keeps the button as it is.
    OSErr DoMoveTo(long h, long v);
    // The primary button, where the pointer is.
    OSErr DoMouseUpDown(bool down);
    // A move to (h, v) and a press of the primary button (when it is up); answers where the pointer is
    // as the button goes down, global.
    Point DoMoveToAndMouseDown(long h, long v);
    OSErr DoMoveToWithMouseButtons(long h, long v, bool button1, bool button2);
    // Where the pointer is now, global.
    Point GetGlobalMouse() { return mPoster->GetMouse(); }

private:
    // A press is posted only when the button is up, a release only when it is down.
    void SetButton(int button, bool down);

    std::unique_ptr<AEventPoster> mPoster;
    std::atomic<bool> mButtonDown[3] = {false, false, false};
};
