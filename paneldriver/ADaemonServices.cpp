/*
 * Connects the panel to the running system. Device errors are turned into AOsException, so that
 * the panel can catch them and add its own text, and mouse events go to the X connection set with
 * SetDisplay. The last posted button states are remembered here, so a button reaches the server
 * only when it changes.
 */
#include "ADaemonServices.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>

#include "AException.h"
#include "UniqueFd.h"

namespace {

class ATimerFd final : public APanelTimer {
public:
    explicit ATimerFd(UniqueFd fd) : mFd(std::move(fd)) {}
    int Fd() const override { return mFd.Get(); }

    // The interval serves as both first delay and period: 0.1 becomes 0 seconds and 100000000
    // nanoseconds. It must be above zero, since a zero time disarms a timerfd.
    void Start(double intervalSeconds) override {
        const long nanoseconds = long(std::llround(intervalSeconds * 1e9));
        const timespec period{nanoseconds / 1000000000L, nanoseconds % 1000000000L};
        const itimerspec spec{period, period};
        timerfd_settime(mFd.Get(), 0, &spec, nullptr);
    }

    void Stop() override {
        const itimerspec off{};
        timerfd_settime(mFd.Get(), 0, &off, nullptr);
    }

    // Reading takes the expirations off the descriptor; otherwise it would stay readable and every
    // ppoll would return at once. Several missed ticks come as one count and so cause one step.
    // With nothing to read the non-blocking read fails and the loop ends.
    void Acknowledge() override {
        std::uint64_t ticks;
        while (::read(mFd.Get(), &ticks, sizeof ticks) < 0 && errno == EINTR) {
        }
    }

private:
    UniqueFd mFd;
};

// The panel's right button is the X server's button 3.
constexpr int kXLeftButton = 1;
constexpr int kXRightButton = 3;

}  // namespace

void ADaemonServices::SetDisplay(std::unique_ptr<XDisplayLink> display) {
    mDisplay = std::move(display);
    // These describe what the previous connection was sent; a new one starts with nothing pressed.
    mPostedButton1 = mPostedButton2 = false;
}

APanelRect ADaemonServices::DisplayBounds(std::uint32_t displayID) {
    const std::optional<XOutputInfo> output = mDisplay ? mDisplay->FindOutput(displayID) : std::nullopt;
    if (!output) throw AOsException(kIOReturnError, "");
    return {float(output->x), float(output->y), float(output->width), float(output->height)};
}

std::vector<std::uint8_t> ADaemonServices::DeviceDescriptor(const HidDeviceIdentity& device) {
    try {
        return mSource.ReadDescriptor(device);
    } catch (const HidDeviceError& failure) {
        throw AOsException(failure.code, "");
    }
}

std::unique_ptr<HidInputDevice> ADaemonServices::OpenDevice(const HidDeviceIdentity& device) {
    try {
        return mSource.Open(device);
    } catch (const HidDeviceError& failure) {
        throw AOsException(failure.code, "");
    }
}

// Null tells the panel's constructor that it failed. Close-on-exec keeps the timer out of the
// restarted process.
std::unique_ptr<APanelTimer> ADaemonServices::MakeTimer() {
    UniqueFd fd(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC));
    if (!fd.IsOpen()) return nullptr;
    return std::make_unique<ATimerFd>(std::move(fd));
}

// Motion goes first, so a press lands at the new position. With a buttonCount of 1, as in the
// played double click, the second button and its remembered state are left alone.
void ADaemonServices::PostMouseEvent(float x, float y, int buttonCount, bool button1, bool button2) {
    if (!mDisplay) return;
    // Whole pixels downwards, so the clamped far edge stays on the panel.
    mDisplay->PostMotion(int(std::floor(x)), int(std::floor(y)));
    if (button1 != mPostedButton1) mDisplay->PostButton(kXLeftButton, button1);
    mPostedButton1 = button1;
    if (buttonCount >= 2) {
        if (button2 != mPostedButton2) mDisplay->PostButton(kXRightButton, button2);
        mPostedButton2 = button2;
    }
}
