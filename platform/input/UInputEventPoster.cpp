/*
 * Makes a virtual absolute pointer and keyboard through the kernel's uinput device and posts input
 * by writing events to it. OpenUInputPoster declares the buttons, keys and axis ranges first,
 * since they have to be known before the device is created, then hands the descriptor to a
 * CUInputPoster. From then on each post takes the mutex, writes its events and closes them with a
 * SYN_REPORT.
 */
#include <fcntl.h>
#include <linux/uinput.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "ABlindEventPoster.h"
#include "MacKeyCodes.h"
#include "SystemPosters.h"
#include "UniqueFd.h"

namespace {

constexpr UInt16 kEvdevButtons[] = {0, BTN_LEFT, BTN_RIGHT};

class CUInputPoster : public ABlindEventPoster {
public:
    CUInputPoster(UniqueFd fd, const Rect& desktop) : mFd(std::move(fd)), mDesktop(desktop) {}
    // The body runs before mFd is destroyed, so the descriptor is still open for the ioctl.
    ~CUInputPoster() override { ioctl(mFd.Get(), UI_DEV_DESTROY); }
    CUInputPoster(const CUInputPoster&) = delete;
    CUInputPoster& operator=(const CUInputPoster&) = delete;

    // Clamps before narrowing to SInt16, then sends offsets from the desktop's corner, since the
    // axes start at 0. With left -1920 and right 1920, an h of 2500 becomes 1919 and ABS_X gets
    // 3839, the maximum OpenUInputPoster set.
    void MoveTo(SInt32 h, SInt32 v) override {
        std::lock_guard lock(mMutex);
        mPosition = Point{SInt16(std::clamp<SInt32>(v, mDesktop.top, mDesktop.bottom - 1)),
                          SInt16(std::clamp<SInt32>(h, mDesktop.left, mDesktop.right - 1))};
        Emit(EV_ABS, ABS_X, mPosition.h - mDesktop.left);
        Emit(EV_ABS, ABS_Y, mPosition.v - mDesktop.top);
        // Readers take X and Y as one move only once this report closes them.
        Emit(EV_SYN, SYN_REPORT, 0);
    }

    void SetButton(int button, bool down) override {
        if (button < 1 || button > 2) return;
        std::lock_guard lock(mMutex);
        if (button == 1) mButtonDown = down;
        Emit(EV_KEY, kEvdevButtons[button], down ? 1 : 0);
        Emit(EV_SYN, SYN_REPORT, 0);
    }

    void PostKey(UInt8 macKeyCode, bool down) override {
        const SMacKey key = MacKeyCodes::Find(macKeyCode);
        if (key.evdevCode == 0) return;
        std::lock_guard lock(mMutex);
        Emit(EV_KEY, key.evdevCode, down ? 1 : 0);
        Emit(EV_SYN, SYN_REPORT, 0);
    }

private:
    void Emit(UInt16 type, UInt16 code, SInt32 value) {
        input_event event{};
        event.type = type;
        event.code = code;
        event.value = value;
        // A full queue drops the event, as a busy real device would.
        while (write(mFd.Get(), &event, sizeof event) < 0 && errno == EINTR) {
        }
    }

    UniqueFd mFd;
    Rect mDesktop;
};

bool Enable(int fd, unsigned long request, int code) { return ioctl(fd, request, code) == 0; }

}  // namespace

std::unique_ptr<AEventPoster> EventPosting::OpenUInputPoster(const Rect& desktop, std::string& outWhyNot) {
    UniqueFd fd(open("/dev/uinput", O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.IsOpen()) {
        outWhyNot = std::string("/dev/uinput cannot be opened for writing (") + std::strerror(errno) + ")";
        return nullptr;
    }
    bool ok = Enable(fd.Get(), UI_SET_EVBIT, EV_KEY) && Enable(fd.Get(), UI_SET_EVBIT, EV_ABS) &&
              Enable(fd.Get(), UI_SET_EVBIT, EV_SYN) && Enable(fd.Get(), UI_SET_KEYBIT, BTN_LEFT) &&
              Enable(fd.Get(), UI_SET_KEYBIT, BTN_RIGHT) && Enable(fd.Get(), UI_SET_ABSBIT, ABS_X) &&
              Enable(fd.Get(), UI_SET_ABSBIT, ABS_Y);
    // The kernel drops a key that was not declared here when PostKey sends it. The first failure
    // ends the loop, leaving its errno for the message below.
    for (int mac = 0; ok && mac < 128; ++mac) {
        const SMacKey key = MacKeyCodes::Find(UInt8(mac));
        if (key.evdevCode != 0) ok = Enable(fd.Get(), UI_SET_KEYBIT, key.evdevCode);
    }
    uinput_abs_setup x{};
    x.code = ABS_X;
    // The last valid offset, one less than the width; at least 1, so that a desktop one pixel wide
    // still has a range.
    x.absinfo.maximum = std::max(1, desktop.right - desktop.left - 1);
    uinput_abs_setup y{};
    y.code = ABS_Y;
    y.absinfo.maximum = std::max(1, desktop.bottom - desktop.top - 1);
    uinput_setup setup{};
    setup.id.bustype = BUS_VIRTUAL;
    std::strncpy(setup.name, "Corvane projector pointer", UINPUT_MAX_NAME_SIZE - 1);
    ok = ok && ioctl(fd.Get(), UI_ABS_SETUP, &x) == 0 && ioctl(fd.Get(), UI_ABS_SETUP, &y) == 0 &&
         ioctl(fd.Get(), UI_DEV_SETUP, &setup) == 0 && ioctl(fd.Get(), UI_DEV_CREATE) == 0;
    if (!ok) {
        outWhyNot = std::string("the uinput device could not be made (") + std::strerror(errno) + ")";
        return nullptr;
    }
    return std::make_unique<CUInputPoster>(std::move(fd), desktop);
}
