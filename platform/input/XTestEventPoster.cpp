#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <mutex>

#include "MacKeyCodes.h"
#include "SystemPosters.h"

namespace {

// X buttons: 1 is the primary button, 3 the secondary one.
constexpr unsigned kXButtons[] = {0, Button1, Button3};

// Each event is synced: once a post returns, the server has acted on it, so every reader of the
// pointer (the program itself, another client) sees it in order.
class CXTestPoster : public AEventPoster {
public:
    CXTestPoster(Display* display, Point mainOrigin) : mDisplay(display), mOrigin(mainOrigin) {}
    ~CXTestPoster() override { XCloseDisplay(mDisplay); }
    CXTestPoster(const CXTestPoster&) = delete;
    CXTestPoster& operator=(const CXTestPoster&) = delete;

    void MoveTo(SInt32 h, SInt32 v) override {
        std::lock_guard lock(mMutex);
        XTestFakeMotionEvent(mDisplay, -1, int(h + mOrigin.h), int(v + mOrigin.v), CurrentTime);
        XSync(mDisplay, False);
    }

    void SetButton(int button, bool down) override {
        if (button < 1 || button > 2) return;
        std::lock_guard lock(mMutex);
        XTestFakeButtonEvent(mDisplay, kXButtons[button], down ? True : False, CurrentTime);
        XSync(mDisplay, False);
    }

    void PostKey(UInt8 macKeyCode, bool down) override {
        const SMacKey key = MacKeyCodes::Find(macKeyCode);
        if (key.keysym == 0) return;
        std::lock_guard lock(mMutex);
        const KeyCode code = XKeysymToKeycode(mDisplay, key.keysym);
        if (code == 0) return;
        XTestFakeKeyEvent(mDisplay, code, down ? True : False, CurrentTime);
        XSync(mDisplay, False);
    }

    Point GetMouse() override {
        int x = 0, y = 0;
        Query(&x, &y);
        return Point{SInt16(y - mOrigin.v), SInt16(x - mOrigin.h)};
    }

    bool IsButtonDown() override { return (Query(nullptr, nullptr) & Button1Mask) != 0; }

private:
    unsigned Query(int* outX, int* outY) {
        std::lock_guard lock(mMutex);
        Window root = 0, child = 0;
        int rootX = 0, rootY = 0, winX = 0, winY = 0;
        unsigned mask = 0;
        XQueryPointer(mDisplay, DefaultRootWindow(mDisplay), &root, &child, &rootX, &rootY, &winX, &winY, &mask);
        if (outX != nullptr) *outX = rootX;
        if (outY != nullptr) *outY = rootY;
        return mask;
    }

    std::mutex mMutex;
    Display* mDisplay;
    Point mOrigin;
};

}  // namespace

std::unique_ptr<AEventPoster> EventPosting::OpenXTestPoster(Point mainOrigin, std::string& outWhyNot) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        outWhyNot = "no X display";
        return nullptr;
    }
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
        XCloseDisplay(display);
        outWhyNot = "the X display has no XTEST extension";
        return nullptr;
    }
    return std::make_unique<CXTestPoster>(display, mainOrigin);
}
