// Synthetic pointer and key events for the whole desktop, as if a mouse and a
// keyboard were attached: XTest on an X display, the desktop's remote-desktop
// portal on Wayland, a uinput device where neither is there.
// Positions are global (the main display's top-left is (0, 0)); the poster
// turns them into the window system's own frame. Every operation may be called
// from any thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ToolboxTypes.h"

class AEventPoster {
public:
    virtual ~AEventPoster() = default;
    // Moves the pointer to (h, v) without touching the buttons. This poster's later posts and reads
    // find it moved; another program may see the move only a moment after the call returns.
    virtual void MoveTo(SInt32 h, SInt32 v) = 0;
    // Button 1 is the primary button, 2 the secondary one.
    virtual void SetButton(int button, bool down) = 0;
    // MoveTo, SetButton, then where the pointer is as the button goes (GetMouse); a poster that can
    // tell the window system all three in one exchange does.
    virtual Point MoveToAndSetButton(SInt32 h, SInt32 v, int button, bool down) {
        MoveTo(h, v);
        SetButton(button, down);
        return GetMouse();
    }
    // A key by its Mac virtual key code; codes with no key on this system post nothing.
    virtual void PostKey(UInt8 macKeyCode, bool down) = 0;
    // Where the pointer is now, and whether the primary button is held.
    virtual Point GetMouse() = 0;
    virtual bool IsButtonDown() = 0;
    // Whether the window system's Caps Lock is locked on; false where it does not tell.
    virtual bool IsCapsLockOn() { return false; }
    // The name of the program whose window has the keyboard focus, where posted keys go (its process
    // name); empty when the window system does not tell.
    virtual std::string FrontProgramName() { return {}; }
};

namespace EventPosting {

// The poster for this session, or nullptr with the reason in outWhyNot: the X
// display when there is one; in a Wayland session the remote-desktop portal
// when the desktop offers one (the user is asked); else /dev/uinput when it
// can be written.
// mainOrigin is the main display's top-left in the window system's frame.
std::unique_ptr<AEventPoster> OpenSystemPoster(Point mainOrigin, std::string& outWhyNot);

// What OpenPoster makes; nullptr puts back OpenSystemPoster. Tests install their own.
using Factory = std::function<std::unique_ptr<AEventPoster>(std::string& outWhyNot)>;
void SetFactory(Factory factory);
// The main display's origin that OpenPoster hands to the system poster.
void SetMainOrigin(Point origin);
std::unique_ptr<AEventPoster> OpenPoster(std::string& outWhyNot);

}  // namespace EventPosting
