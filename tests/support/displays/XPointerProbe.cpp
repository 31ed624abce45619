/*
 * Drives and reads an X server over one Xlib connection, opened by the constructor and closed by
 * the destructor. Input is faked through XTest, and the calls that send it end with XSync, so a
 * query made afterwards sees its effect. Apart from the destructor, the methods use the connection
 * unchecked, so a caller must first see that it opened.
 */
#include "XPointerProbe.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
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
    // The server's mask also carries other modifiers and buttons. With Shift and button 1 down it
    // is 0x101, and 0x100 is kept.
    if (outButtons != nullptr) *outButtons = mask & (kButton1 | kButton3 | kLock);
    // Point takes the vertical coordinate first.
    return Point{SInt16(y), SInt16(x)};
}

void XPointerProbe::PressAt(int x, int y, bool down) {
    auto* display = static_cast<Display*>(mDisplay);
    // Screen -1 means the one the pointer is on. The motion goes first so that the button changes
    // at the new place.
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
    XSync(display, False);
}

void XPointerProbe::MoveTo(int x, int y) {
    auto* display = static_cast<Display*>(mDisplay);
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XSync(display, False);
}

void XPointerProbe::Button(unsigned button, bool down) {
    auto* display = static_cast<Display*>(mDisplay);
    XTestFakeButtonEvent(display, button, down ? True : False, CurrentTime);
    XSync(display, False);
}

std::vector<std::uint32_t> XPointerProbe::Pixels(unsigned long window, int x, int y, int width, int height) {
    auto* display = static_cast<Display*>(mDisplay);
    std::vector<std::uint32_t> pixels;
    // A window that went (or is not mapped yet) is an error the server reports; Xlib's own handler would end the
    // test program.
    XSync(display, False);
    auto* const previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    XImage* image = XGetImage(display, Window(window), x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    XSync(display, False);
    // The handler is shared by the whole process, so it is put back once the sync has brought in
    // any error from the request.
    XSetErrorHandler(previous);
    if (image == nullptr) return pixels;
    pixels.reserve(size_t(width) * size_t(height));
    // Rows are the outer loop, so a pixel lies at row * width + column: in a width of 4, column 1
    // of row 2 is element 9.
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            pixels.push_back(std::uint32_t(XGetPixel(image, column, row)) & 0xFFFFFFu);
    XDestroyImage(image);
    return pixels;
}

Point XPointerProbe::WindowOrigin(unsigned long window) {
    auto* display = static_cast<Display*>(mDisplay);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, Window(window), DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return Point{SInt16(y), SInt16(x)};
}

void XPointerProbe::Focus(unsigned long window) {
    auto* display = static_cast<Display*>(mDisplay);
    XSetInputFocus(display, Window(window), RevertToParent, CurrentTime);
    XSync(display, False);
}

void XPointerProbe::Key(unsigned long keysym, bool down) {
    auto* display = static_cast<Display*>(mDisplay);
    // A keycode names a physical key, so 'a' and 'A' usually give the same one, and a capital
    // needs Shift pressed by a call of its own.
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, KeySym(keysym)), down ? True : False, CurrentTime);
    XSync(display, False);
}
