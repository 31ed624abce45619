// The X server's pointer as a test sees it, the keys and buttons it presses, and the pixels a window
// shows, on a connection of the test's own.
// Xlib's macros stay inside the .cpp, away from Qt and GoogleTest.
#pragma once

#include <cstdint>
#include <vector>

#include "ToolboxTypes.h"

class XPointerProbe {
public:
    static constexpr unsigned kLock = 1u << 1;
    static constexpr unsigned kButton1 = 1u << 8;
    static constexpr unsigned kButton3 = 1u << 10;

    // The display named, or the one DISPLAY names.
    explicit XPointerProbe(const char* inDisplay = nullptr);
    ~XPointerProbe();
    XPointerProbe(const XPointerProbe&) = delete;
    XPointerProbe& operator=(const XPointerProbe&) = delete;

    bool IsOpen() const { return mDisplay != nullptr; }
    // The pointer's root position, the state of its buttons and whether Caps Lock is locked.
    Point Pointer(unsigned* outButtons = nullptr);
    // Moves the pointer to a root position and presses or releases its first button, as XTest does, and
    // waits until the server has done both.
    void PressAt(int x, int y, bool down);
    // Moves the pointer to a root position, or presses or releases a button there (4 and 5: a notch of the
    // wheel away from the user and towards), as XTest does, and waits until the server has done it.
    void MoveTo(int x, int y);
    void Button(unsigned button, bool down);
    // The pixels of a rectangle of a window, as the server has them, row by row (0x00RRGGBB); empty when the
    // server cannot give them.
    std::vector<std::uint32_t> Pixels(unsigned long window, int x, int y, int width, int height);
    // Where a window's top-left lies on the root window.
    Point WindowOrigin(unsigned long window);
    // Gives the keyboard focus to a window by its X id.
    void Focus(unsigned long window);
    // Presses or releases a key, by its X keysym, as the keyboard would.
    void Key(unsigned long keysym, bool down);

private:
    void* mDisplay;
};
