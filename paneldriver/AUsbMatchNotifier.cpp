/*
 * Filters listed and newly plugged devices by vendor and product and tells the subclass about
 * arrivals and departures, with the set of matched keys deciding what is new and what may be
 * reported as gone.
 */
#include "AUsbMatchNotifier.h"

#include <cstdio>

#include "AException.h"

void AUsbMatchNotifier::Initialize(HidDeviceSource& source) {
    std::printf("fMatchNotifyPort = %x\n", unsigned(source.EventFd()));
    std::vector<HidDeviceIdentity> present;
    try {
        present = source.ListDevices();
    } catch (const HidDeviceError& failure) {
        std::printf("result=%x\n", unsigned(failure.code));
        throw AOsException(failure.code, "");
    }
    std::printf("result=%x\n", 0u);
    for (const HidDeviceIdentity& device : present) Match(device);
    std::printf("runloopSource=%x\n", unsigned(source.EventFd()));
    std::fflush(stdout);
}

void AUsbMatchNotifier::HandleEvent(const HidDeviceEvent& event) {
    if (event.added) {
        Match(event.device);
    } else if (mMatched.erase(event.device.key) != 0) {
        ServiceTerminated(event.device);
    }
}

void AUsbMatchNotifier::Match(const HidDeviceIdentity& device) {
    if (device.vendor != mVendorID || device.product != mProductID) return;
    // A key already held is not inserted again, so a device both listed at start and announced by
    // an event matches once.
    if (!mMatched.insert(device.key).second) return;
    DeviceMatched(device);
}
