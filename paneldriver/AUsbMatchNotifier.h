// Watches for the HID devices of one USB vendor and product: the ones present
// at start match at once, later ones as they are plugged in, and a matched
// device's departure is reported once.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "HidDevices.h"

class AUsbMatchNotifier {
public:
    AUsbMatchNotifier(std::uint16_t vendor, std::uint16_t product) : mVendorID(vendor), mProductID(product) {}
    virtual ~AUsbMatchNotifier() = default;
    AUsbMatchNotifier(const AUsbMatchNotifier&) = delete;
    AUsbMatchNotifier& operator=(const AUsbMatchNotifier&) = delete;

    // Matches the devices present now; throws AOsException when the source
    // cannot list them.
    void Initialize(HidDeviceSource& source);
    void HandleEvent(const HidDeviceEvent& event);

protected:
    virtual void DeviceMatched(const HidDeviceIdentity& device) = 0;
    virtual void ServiceTerminated(const HidDeviceIdentity& device) = 0;

private:
    void Match(const HidDeviceIdentity& device);

    std::uint16_t mVendorID;
    std::uint16_t mProductID;
    std::set<std::string> mMatched;  // keys of the devices matched and still present
};

// The daemon's notifier: it only raises flags, which the main loop reads and
// clears.
class ATabletMatchNotifier final : public AUsbMatchNotifier {
public:
    using AUsbMatchNotifier::AUsbMatchNotifier;

    bool HaveMatchEvent() const { return mMatchEvent; }
    void ClearMatchEvent() { mMatchEvent = false; }
    bool HaveTerminateEvent() const { return mTerminateEvent; }
    void ClearTerminateEvent() { mTerminateEvent = false; }

protected:
    void DeviceMatched(const HidDeviceIdentity&) override { mMatchEvent = true; }
    void ServiceTerminated(const HidDeviceIdentity&) override { mTerminateEvent = true; }

private:
    bool mMatchEvent = false;
    bool mTerminateEvent = false;
};
