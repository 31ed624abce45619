// The serial devices the system offers, as the port list needs them: tty
// devices that sit on real hardware (a serial controller or a USB adapter),
// with their stable /dev/serial/by-id/ link and the identity of the USB device
// behind them. Pseudo-terminals and consoles have no hardware parent and are
// never listed here.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "UniqueFd.h"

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

    // Hot-plug: a descriptor that turns readable when devices may have come or gone, for the
    // event loop to watch; -1 when the source cannot tell, so its lists must be asked afresh.
    virtual int GetChangeDescriptor() { return -1; }
    // Reads what the descriptor holds, without waiting; true when devices may have come or gone.
    virtual bool TakeChanges() { return false; }

    // The system's devices, through libudev. Hot-plug comes from a udev monitor where the udev
    // daemon runs (it makes the by-id links), else from the device nodes coming and going in /dev.
    static std::unique_ptr<TtyDeviceSource> MakeUdevSource();
    // A tree under root: root/sys/class/tty/<name> links into root/sys/devices,
    // USB devices are the folders holding idVendor and idProduct, and by-id
    // links live in root/dev/serial/by-id. Hot-plug comes from entries made or
    // removed in root/sys/class/tty.
    static std::unique_ptr<TtyDeviceSource> MakeTreeSource(std::string root);
};

namespace TtyDevices {
// Parses a 16-bit hexadecimal sysfs number ("1b79\n"); 0 when it is not one.
unsigned short ParseHex16(const std::string& text);
}  // namespace TtyDevices

// Entries made, removed or renamed in one folder, through inotify: the change
// notices of the tree source, and of the udev source where no udev daemon runs.
class FolderChangeNotices {
public:
    explicit FolderChangeNotices(const std::string& folder);  // no descriptor when the folder cannot be watched
    FolderChangeNotices(const FolderChangeNotices&) = delete;
    FolderChangeNotices& operator=(const FolderChangeNotices&) = delete;

    int GetDescriptor() const { return mFd.Get(); }
    bool Take();  // true when something changed since the last call

private:
    UniqueFd mFd;
};
