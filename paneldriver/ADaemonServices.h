// The panel's services on a running system: the HID device source, the X
// server's outputs for the display and XTest for the mouse events, and a
// timerfd for the click timer.
#pragma once

#include <memory>

#include "APanelServices.h"
#include "XDisplayLink.h"

class ADaemonServices final : public APanelServices {
public:
    explicit ADaemonServices(HidDeviceSource& source) : mSource(source) {}

    // The X connection in use; null while there is no server.
    XDisplayLink* Display() const { return mDisplay.get(); }
    void SetDisplay(std::unique_ptr<XDisplayLink> display);

    APanelRect DisplayBounds(std::uint32_t displayID) override;
    std::vector<std::uint8_t> DeviceDescriptor(const HidDeviceIdentity& device) override;
    std::unique_ptr<HidInputDevice> OpenDevice(const HidDeviceIdentity& device) override;
    std::unique_ptr<APanelTimer> MakeTimer() override;
    void PostMouseEvent(float x, float y, int buttonCount, bool button1, bool button2) override;

private:
    HidDeviceSource& mSource;
    std::unique_ptr<XDisplayLink> mDisplay;
    bool mPostedButton1 = false;
    bool mPostedButton2 = false;
};
