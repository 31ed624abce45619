// The X server's pointer as a test sees it, and keys it presses, on a connection of the test's own.
// Xlib's macros stay inside the .cpp, away from Qt and GoogleTest.
#pragma once

#include "ToolboxTypes.h"

class XPointerProbe {
public:
    static constexpr unsigned kButton1 = 1u << 8;
    static constexpr unsigned kButton3 = 1u << 10;

    // The display named, or the one DISPLAY names.
    explicit XPointerProbe(const char* inDisplay = nullptr);
    ~XPointerProbe();
    XPointerProbe(const XPointerProbe&) = delete;
    XPointerProbe& operator=(const XPointerProbe&) = delete;

    bool IsOpen() const { return mDisplay != nullptr; }
    // The pointer's root position and the state of its buttons.
    Point Pointer(unsigned* outButtons = nullptr);
    // Moves the pointer to a root position and presses or releases its first button, as XTest does, and
    // waits until the server has done both.
    void PressAt(int x, int y, bool down);
    // Gives the keyboard focus to a window by its X id.
    void Focus(unsigned long window);
    // Presses or releases a key, by its X keysym, as the keyboard would.
    void Key(unsigned long keysym, bool down);

private:
    void* mDisplay;
};
