// The HID devices the system offers, with hot plug, and their raw reports:
// libudev and hidraw on a running system, or a replay peer on a local socket
// that plays a device's arrival, reports and departure (tests, and machines
// whose kernel offers no virtual HID devices).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct HidDeviceIdentity {
    std::string key;      // stable while the device is present (its sysfs path)
    std::string devNode;  // "/dev/hidraw0"; empty when there is no node yet
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
    std::string name;  // the USB device's product string, else the HID name
};

struct HidDeviceEvent {
    bool added = false;  // false: the device went away
    HidDeviceIdentity device;
};

enum class HidReadResult { Report, NoData, Gone };

// One opened device: its descriptor is read beforehand, its reports arrive
// one per read on a non-blocking descriptor.
class HidInputDevice {
public:
    virtual ~HidInputDevice() = default;
    virtual int Fd() const = 0;
    virtual HidReadResult ReadReport(std::vector<std::uint8_t>& report) = 0;
};

// Failures of the source carry the system's error number.
struct HidDeviceError {
    int code = 0;
};

class HidDeviceSource {
public:
    virtual ~HidDeviceSource() = default;

    // Readable when events wait; -1 when nothing more can come.
    virtual int EventFd() const = 0;
    virtual std::vector<HidDeviceIdentity> ListDevices() = 0;
    // The arrivals and departures since the last call, in order.
    virtual std::vector<HidDeviceEvent> TakeEvents() = 0;
    // Both throw HidDeviceError.
    virtual std::vector<std::uint8_t> ReadDescriptor(const HidDeviceIdentity& device) = 0;
    virtual std::unique_ptr<HidInputDevice> Open(const HidDeviceIdentity& device) = 0;

    // Throws HidDeviceError when udev cannot be reached.
    static std::unique_ptr<HidDeviceSource> MakeUdevSource();
    // Connects to a replay peer's sequenced-packet socket; throws HidDeviceError.
    static std::unique_ptr<HidDeviceSource> MakeReplaySource(const std::string& socketPath);
};

// The replay peer's messages, one per packet. Create: 'C', vendor and product
// (16-bit little-endian), the name's length (one byte), the name, then the
// report descriptor. Input: 'I' and one report. Destroy: 'D'. One device at a
// time; closing the socket destroys it.
namespace HidReplay {
constexpr char kCreate = 'C';
constexpr char kInput = 'I';
constexpr char kDestroy = 'D';
}  // namespace HidReplay
