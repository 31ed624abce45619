/*
 * Picks the panel's device from the source's list and its output from the X server's list. In both
 * searches an absent panel is an ordinary result, an empty optional or 0, while a failed device
 * listing throws.
 */
#include "APanelHardware.h"

#include "AException.h"
#include "XDisplayLink.h"

std::optional<HidDeviceIdentity> APanelHardware::FindHidObjectWithName(HidDeviceSource& source,
                                                                       const std::string& name) {
    try {
        for (HidDeviceIdentity& device : source.ListDevices())
            if (device.name == name) return std::move(device);
    } catch (const HidDeviceError& failure) {
        throw AOsException(failure.code, "searching for device");
    }
    return std::nullopt;
}

std::optional<HidDeviceIdentity> APanelHardware::FindInteractivePanel(HidDeviceSource& source) {
    // All devices are searched for the first name before the second is tried, so list order
    // matters only among equal names.
    if (auto device = FindHidObjectWithName(source, "V2.12")) return device;
    return FindHidObjectWithName(source, "Tablet WP1700U");
}

std::uint32_t APanelHardware::FindInteractivePanelDisplay(XDisplayLink* display) {
    if (!display) return 0;
    const std::vector<XOutputInfo> outputs = display->ListOutputs();
    // A name match on any output beats a size match on an earlier one.
    for (const XOutputInfo& output : outputs)
        if (output.monitorName == "LPM150B" || output.monitorName == "TabletMonitor") return output.id;
    struct Size {
        int width, height;
    };
    constexpr Size kPanelSizes[] = {{640, 480}, {800, 600}, {832, 624}, {1024, 768}};
    // Output order decides, not size order: with 1024x768 listed before 640x480, the former is
    // taken.
    for (const XOutputInfo& output : outputs)
        for (const Size& size : kPanelSizes)
            if (output.width == size.width && output.height == size.height) return output.id;
    return 0;
}
