// The serial devices the system offers, as the port list needs them: tty
// devices that sit on real hardware (a serial controller or a USB adapter),
// with their stable /dev/serial/by-id/ link and the identity of the USB device
// behind them. Pseudo-terminals and consoles have no hardware parent and are
// never listed here.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct TtyDevice {
    std::string sysName;   // "ttyUSB0"
    std::string devNode;   // "/dev/ttyUSB0"
    std::string byIdLink;  // "/dev/serial/by-id/usb-...-if00-port0", empty when none
    bool onUsb = false;    // a USB device stands above it
    unsigned short usbVendor = 0;
    unsigned short usbProduct = 0;
    std::string usbProductName;  // the USB device's product string, empty when none
};

// A USB device present on the system (for the digitizer test).
struct UsbDevice {
    unsigned short vendor = 0;
    unsigned short product = 0;
};

// Where device lists come from: libudev on a running system, or a sysfs and
// /dev tree laid out under a folder (tests).
class TtyDeviceSource {
public:
    virtual ~TtyDeviceSource() = default;
    virtual std::vector<TtyDevice> ListTtyDevices() = 0;
    virtual std::vector<UsbDevice> ListUsbDevices() = 0;

    // The system's devices, through libudev.
    static std::unique_ptr<TtyDeviceSource> MakeUdevSource();
    // A tree under root: root/sys/class/tty/<name> links into root/sys/devices,
    // USB devices are the folders holding idVendor and idProduct, and by-id
    // links live in root/dev/serial/by-id.
    static std::unique_ptr<TtyDeviceSource> MakeTreeSource(std::string root);
};

namespace TtyDevices {
// Parses a 16-bit hexadecimal sysfs number ("1b79\n"); 0 when it is not one.
unsigned short ParseHex16(const std::string& text);
}  // namespace TtyDevices
