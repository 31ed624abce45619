#include <mutex>

#include "MacKeyCodes.h"
#include "Processes.h"
#include "SystemPosters.h"
#include "XDisplayLink.h"

namespace {

// X buttons: 1 is the primary button, 3 the secondary one.
constexpr int kXButtons[] = {0, 1, 3};
constexpr std::uint16_t kXButton1Mask = 1u << 8;
constexpr std::uint16_t kXLockMask = 1u << 1;

// Buttons and keys are synced: once such a post returns, the server has acted on it and on every move
// sent before it, so every reader of the pointer (the program itself, another client) sees them in
// order. A move is only sent: a pen's stream of moves would otherwise wait for a round trip each, two
// wake-ups on a busy machine. The server takes one connection's requests in order, so the next button,
// key or query of this poster still finds the pointer moved.
class CXTestPoster : public AEventPoster {
public:
    CXTestPoster(std::unique_ptr<XDisplayLink> display, Point mainOrigin)
        : mDisplay(std::move(display)), mOrigin(mainOrigin) {}

    void MoveTo(SInt32 h, SInt32 v) override {
        std::lock_guard lock(mMutex);
        mDisplay->PostMotion(int(h + mOrigin.h), int(v + mOrigin.v));
    }

    void SetButton(int button, bool down) override {
        if (button < 1 || button > 2) return;
        std::lock_guard lock(mMutex);
        mDisplay->PostButton(kXButtons[button], down);
        mDisplay->Sync();
    }

    void PostKey(UInt8 macKeyCode, bool down) override {
        const SMacKey key = MacKeyCodes::Find(macKeyCode);
        if (key.keysym == 0) return;
        std::lock_guard lock(mMutex);
        mDisplay->PostKey(std::uint32_t(key.keysym), down);
        mDisplay->Sync();
    }

    // The three go out in one write, and the server answers a query only once it has acted on every
    // request sent before it: the query is the button's sync, and the whole costs one round trip.
    Point MoveToAndSetButton(SInt32 h, SInt32 v, int button, bool down) override {
        if (button < 1 || button > 2) {
            MoveTo(h, v);
            return GetMouse();
        }
        std::lock_guard lock(mMutex);
        mDisplay->QueueMotion(int(h + mOrigin.h), int(v + mOrigin.v));
        mDisplay->QueueButton(kXButtons[button], down);
        return Global(mDisplay->QueryPointer());
    }

    Point GetMouse() override { return Global(Query()); }

    bool IsButtonDown() override { return (Query().buttons & kXButton1Mask) != 0; }

    bool IsCapsLockOn() override { return (Query().buttons & kXLockMask) != 0; }

    std::string FrontProgramName() override {
        std::optional<std::uint32_t> pid;
        {
            std::lock_guard lock(mMutex);
            pid = mDisplay->ActiveWindowProcess();
        }
        if (!pid) return {};
        ProcessSerialNumber process;
        Str255 name = {0};
        ProcessInfoRec info;
        info.processName = name;
        if (GetProcessForPID(*pid, &process) != noErr || GetProcessInformation(&process, &info) != noErr) return {};
        return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
    }

private:
    Point Global(const XDisplayLink::SPointer& pointer) const {
        return Point{SInt16(pointer.y - mOrigin.v), SInt16(pointer.x - mOrigin.h)};
    }

    XDisplayLink::SPointer Query() {
        std::lock_guard lock(mMutex);
        return mDisplay->QueryPointer();
    }

    std::mutex mMutex;
    std::unique_ptr<XDisplayLink> mDisplay;
    Point mOrigin;
};

}  // namespace

std::unique_ptr<AEventPoster> EventPosting::OpenXTestPoster(Point mainOrigin, std::string& outWhyNot) {
    std::unique_ptr<XDisplayLink> display = XDisplayLink::Connect();
    if (display == nullptr) {
        outWhyNot = "no X display";
        return nullptr;
    }
    if (!display->HasXTest()) {
        outWhyNot = "the X display has no XTEST extension";
        return nullptr;
    }
    return std::make_unique<CXTestPoster>(std::move(display), mainOrigin);
}
