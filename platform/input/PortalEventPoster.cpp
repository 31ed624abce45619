/*
 * Posts pointer and key events through a remote-desktop portal session. OpenPortalPoster finds or
 * opens the session for a bus address and gives each new poster a share in it. The poster
 * translates positions and codes, then sends them under its own mutex, so its record of the
 * pointer and button stays in step with what it sent.
 */
#include <linux/input-event-codes.h>

#include <map>
#include <mutex>

#include "ABlindEventPoster.h"
#include "MacKeyCodes.h"
#include "RemoteDesktopPortal.h"
#include "SystemPosters.h"

namespace {

constexpr UInt16 kEvdevButtons[] = {0, BTN_LEFT, BTN_RIGHT};

// The posters of one program share a session, so the user is asked once: the session lasts while a
// poster holds it.
std::mutex gSessionsMutex;
// Keyed by bus address. The weak pointers keep no session alive: after the last poster goes, the
// next open asks the user again.
std::map<std::string, std::weak_ptr<CRemoteDesktopSession>> gSessions;

class CPortalPoster : public ABlindEventPoster {
public:
    CPortalPoster(std::shared_ptr<CRemoteDesktopSession> session, Point mainOrigin)
        : mSession(std::move(session)), mOrigin(mainOrigin) {}

    void MoveTo(SInt32 h, SInt32 v) override {
        std::lock_guard lock(mMutex);
        // With the main display at (1920, 0), h = 10 is sent as 1930 but remembered as 10, so
        // GetMouse answers in global coordinates.
        mSession->MovePointer(h + mOrigin.h, v + mOrigin.v);
        mPosition = Point{SInt16(v), SInt16(h)};
    }

    void SetButton(int button, bool down) override {
        if (button < 1 || button > 2) return;
        std::lock_guard lock(mMutex);
        if (button == 1) mButtonDown = down;
        mSession->SetButton(kEvdevButtons[button], down);
    }

    void PostKey(UInt8 macKeyCode, bool down) override {
        const SMacKey key = MacKeyCodes::Find(macKeyCode);
        if (key.evdevCode == 0) return;
        std::lock_guard lock(mMutex);
        mSession->SetKey(key.evdevCode, down);
    }

private:
    std::shared_ptr<CRemoteDesktopSession> mSession;
    Point mOrigin;
};

}  // namespace

std::unique_ptr<AEventPoster> EventPosting::OpenPortalPoster(Point mainOrigin, const std::string& busAddress,
                                                             bool& outOffered, std::string& outWhyNot) {
    // Held while the user decides, so a second caller waits and then finds the session instead of
    // asking again.
    std::lock_guard lock(gSessionsMutex);
    std::shared_ptr<CRemoteDesktopSession> session = gSessions[busAddress].lock();
    if (session == nullptr) {
        CRemoteDesktopSession::EOutcome outcome = CRemoteDesktopSession::EOutcome::NotOffered;
        session = CRemoteDesktopSession::Open(busAddress, outcome, outWhyNot);
        // A refusal counts as offered, which keeps OpenSystemPoster from falling back to uinput.
        outOffered = outcome != CRemoteDesktopSession::EOutcome::NotOffered;
        if (session == nullptr) return nullptr;
        gSessions[busAddress] = session;
    }
    outOffered = true;
    return std::make_unique<CPortalPoster>(std::move(session), mainOrigin);
}
