// Finding the panel: its HID device by name, and the display it sits on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "HidDevices.h"

class XDisplayLink;

namespace APanelHardware {
constexpr std::uint16_t kFirstVendor = 2250, kFirstProduct = 16;
constexpr std::uint16_t kSecondVendor = 21827, kSecondProduct = 13;

// The first HID device of that name; throws AOsException when the devices
// cannot be listed.
std::optional<HidDeviceIdentity> FindHidObjectWithName(HidDeviceSource& source, const std::string& name);
std::optional<HidDeviceIdentity> FindInteractivePanel(HidDeviceSource& source);
// The panel's display: the monitor named as a panel, else the first of the
// panel's own sizes; 0 when none (or when no X server is there).
std::uint32_t FindInteractivePanelDisplay(XDisplayLink* display);
}  // namespace APanelHardware
