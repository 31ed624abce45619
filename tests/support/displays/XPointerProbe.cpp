#include "XPointerProbe.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

XPointerProbe::XPointerProbe(const char* inDisplay) : mDisplay(XOpenDisplay(inDisplay)) {}

XPointerProbe::~XPointerProbe() {
    if (mDisplay != nullptr) XCloseDisplay(static_cast<Display*>(mDisplay));
}

Point XPointerProbe::Pointer(unsigned* outButtons) {
    auto* display = static_cast<Display*>(mDisplay);
    Window root = 0, child = 0;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &wx, &wy, &mask);
    if (outButtons != nullptr) *outButtons = mask & (kButton1 | kButton3);
    return Point{SInt16(y), SInt16(x)};
}

void XPointerProbe::PressAt(int x, int y, bool down) {
    auto* display = static_cast<Display*>(mDisplay);
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
    XSync(display, False);
}

void XPointerProbe::Focus(unsigned long window) {
    auto* display = static_cast<Display*>(mDisplay);
    XSetInputFocus(display, Window(window), RevertToParent, CurrentTime);
    XSync(display, False);
}

void XPointerProbe::Key(unsigned long keysym, bool down) {
    auto* display = static_cast<Display*>(mDisplay);
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, KeySym(keysym)), down ? True : False, CurrentTime);
    XSync(display, False);
}
