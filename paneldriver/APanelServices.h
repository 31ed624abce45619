// What a panel needs of the system: its display's place on the desktop, its
// HID device, a timer for the synthetic double click and a way to post mouse
// events. The daemon serves them from udev, hidraw and the X server; tests
// serve them from fakes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "HidDevices.h"

struct APanelRect {
    float x = 0, y = 0, width = 0, height = 0;
};

// A repeating timer whose descriptor becomes readable at each tick.
class APanelTimer {
public:
    virtual ~APanelTimer() = default;
    virtual void Start(double intervalSeconds) = 0;
    virtual void Stop() = 0;
    virtual int Fd() const = 0;
    // Takes the ticks that made the descriptor readable.
    virtual void Acknowledge() = 0;
};

class APanelServices {
public:
    virtual ~APanelServices() = default;
    // These three throw AOsException with the system's code and an empty text.
    virtual APanelRect DisplayBounds(std::uint32_t displayID) = 0;
    virtual std::vector<std::uint8_t> DeviceDescriptor(const HidDeviceIdentity& device) = 0;
    virtual std::unique_ptr<HidInputDevice> OpenDevice(const HidDeviceIdentity& device) = 0;
    // Null when no timer can be made.
    virtual std::unique_ptr<APanelTimer> MakeTimer() = 0;
    // Moves the pointer to (x, y) in desktop coordinates and sets the first
    // buttonCount buttons (1 or 2: left, right) to the states given.
    virtual void PostMouseEvent(float x, float y, int buttonCount, bool button1, bool button2) = 0;
};
