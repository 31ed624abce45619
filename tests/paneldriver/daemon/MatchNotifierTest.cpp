/*
 * Feeds ATabletMatchNotifier from a source under the test's control and watches its match and
 * terminate flags. Initialize looks at the devices already present, HandleEvent takes later
 * arrivals and departures, and a flag stays up until the test clears it.
 */
#include <gtest/gtest.h>

#include "AException.h"
#include "AUsbMatchNotifier.h"

namespace {

// A source whose present devices the test sets.
class ListedSource final : public HidDeviceSource {
public:
    std::vector<HidDeviceIdentity> devices;
    bool fails = false;
    int EventFd() const override { return -1; }
    std::vector<HidDeviceIdentity> ListDevices() override {
        // Thrown as the source's own error type; the notifier is expected to turn it into an
        // AOsException with the same code.
        if (fails) throw HidDeviceError{13};
        return devices;
    }
    std::vector<HidDeviceEvent> TakeEvents() override { return {}; }
    std::vector<std::uint8_t> ReadDescriptor(const HidDeviceIdentity&) override { return {}; }
    std::unique_ptr<HidInputDevice> Open(const HidDeviceIdentity&) override { return nullptr; }
};

HidDeviceIdentity Device(const char* key, std::uint16_t vendor, std::uint16_t product) {
    HidDeviceIdentity device;
    device.key = key;
    device.vendor = vendor;
    device.product = product;
    return device;
}

TEST(MatchNotifier, MatchesPresentAndArrivingDevicesOfItsIdentityAndTheirDepartures) {
    ListedSource source;
    source.devices = {Device("a", 0x1234, 1), Device("b", 2250, 16)};
    ATabletMatchNotifier notifier(2250, 16);
    notifier.Initialize(source);
    EXPECT_TRUE(notifier.HaveMatchEvent());
    notifier.ClearMatchEvent();

    // Departures here carry a key but no vendor or product, so the notifier has to recognise its
    // device by the key it remembered when matching.
    notifier.HandleEvent({false, Device("a", 0, 0)});
    EXPECT_FALSE(notifier.HaveTerminateEvent()) << "a device it never matched";
    // The vendor fits but the product is 17 instead of 16; both have to agree.
    notifier.HandleEvent({true, Device("c", 2250, 17)});
    EXPECT_FALSE(notifier.HaveMatchEvent());

    notifier.HandleEvent({false, Device("b", 0, 0)});
    EXPECT_TRUE(notifier.HaveTerminateEvent());
    notifier.ClearTerminateEvent();
    // The key is forgotten with the first departure, so a repeat of it raises nothing.
    notifier.HandleEvent({false, Device("b", 0, 0)});
    EXPECT_FALSE(notifier.HaveTerminateEvent()) << "one departure is told once";

    notifier.HandleEvent({true, Device("b2", 2250, 16)});
    EXPECT_TRUE(notifier.HaveMatchEvent());
}

TEST(MatchNotifier, ASourceThatCannotListFailsTheSetupWithItsCode) {
    ListedSource source;
    source.fails = true;
    ATabletMatchNotifier notifier(2250, 16);
    try {
        notifier.Initialize(source);
        FAIL() << "no exception";
    } catch (const AOsException& failure) {
        EXPECT_EQ(failure.GetCode(), 13);
        EXPECT_EQ(failure.GetMessage(), "OS Error = 13");
    }
}

}  // namespace
