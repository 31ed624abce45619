// The port list of the serial back end and the USB identity of its ports.
#include <algorithm>
#include <filesystem>
#include <mutex>

#include "CCarbonXSerialPort.h"
#include "TtyDevices.h"

namespace {

constexpr const char* kRemoteReceiverProduct = "Veltramark Remote Receiver";

// State shared by the port functions. The mutex guards both the source, which is owned here, and
// the extra paths.
struct Discovery {
    std::mutex mutex;
    std::unique_ptr<TtyDeviceSource> source;
    std::vector<std::string> extraPaths;
};

Discovery& TheDiscovery() {
    static Discovery discovery;
    return discovery;
}

// The first entry is the name ports are looked up by, the second the path. The by-id link is
// preferred because it is built from the device's identity, while a kernel name such as ttyUSB0
// can pass to another device after replugging.
CCarbonSerialPort_portNameT NamesOf(const TtyDevice& tty) {
    if (!tty.byIdLink.empty()) return {std::filesystem::path(tty.byIdLink).filename().string(), tty.byIdLink, ""};
    return {tty.sysName, tty.devNode, ""};
}

// Each device is described afresh, so no name or path of one device can
// linger into the next.
std::vector<TtyDevice> CurrentDevices() { return CCarbonXSerialPort::GetDeviceSource().ListTtyDevices(); }

// The result points into the caller's vector, so that vector must outlive it.
const TtyDevice* FindByPortName(const std::vector<TtyDevice>& devices, const char* name) {
    if (!name) return nullptr;
    for (const auto& tty : devices)
        if (NamesOf(tty).first == name) return &tty;
    return nullptr;
}

}  // namespace

// The old source is destroyed here, so no reference from GetDeviceSource may still be in use.
// After a null source, the next GetDeviceSource makes the udev one.
void CCarbonXSerialPort::SetDeviceSource(std::unique_ptr<TtyDeviceSource> source) {
    std::lock_guard lock(TheDiscovery().mutex);
    TheDiscovery().source = std::move(source);
}

TtyDeviceSource& CCarbonXSerialPort::GetDeviceSource() {
    std::lock_guard lock(TheDiscovery().mutex);
    if (!TheDiscovery().source) TheDiscovery().source = TtyDeviceSource::MakeUdevSource();
    return *TheDiscovery().source;
}

void CCarbonXSerialPort::SetExtraPortPaths(std::vector<std::string> paths) {
    std::lock_guard lock(TheDiscovery().mutex);
    TheDiscovery().extraPaths = std::move(paths);
}

// Appends to the list without clearing it: device ports first, then the extra paths.
void CCarbonXSerialPort::GetPortList(std::vector<CCarbonSerialPort_portNameT>& list) {
    auto devices = CurrentDevices();
    // Names sort as text, so ttyS10 comes before ttyS2.
    std::sort(devices.begin(), devices.end(), [](auto& a, auto& b) { return a.sysName < b.sysName; });
    // Stays empty until a receiver turns up, so the USB devices are searched for a tablet only
    // when needed and the answer serves the whole scan.
    std::optional<bool> tablet;
    for (const auto& tty : devices) {
        if (tty.usbProductName == kRemoteReceiverProduct) {
            if (!tablet) tablet = CarbonXIsTabletConnected();
            if (!*tablet) continue;
        }
        list.push_back(NamesOf(tty));
    }
    // The paths are copied under the lock so that the file checks below run without holding it.
    std::vector<std::string> extra;
    {
        std::lock_guard lock(TheDiscovery().mutex);
        extra = TheDiscovery().extraPaths;
    }
    for (const auto& path : extra) {
        // With an error code, a failed check counts as a missing path instead of throwing and
        // ending the scan.
        std::error_code ec;
        if (!path.empty() && std::filesystem::exists(path, ec)) list.push_back({path, path, ""});
    }
}

void CCarbonXSerialPortAllocator::GetPorts(std::vector<CPort*>& ports) {
    std::vector<CCarbonSerialPort_portNameT> names;
    CCarbonXSerialPort::GetPortList(names);
    // The caller owns the new ports; CPortManager deletes those that no node takes.
    for (const auto& entry : names) ports.push_back(new CCarbonXSerialPort(entry));
}

// The two outputs are written only when the answer is true.
bool CCarbonXSerialPort::LookupUsbIdForPortName(const char* name, SInt16* vendor, SInt16* product) {
    const auto devices = CurrentDevices();
    const TtyDevice* tty = FindByPortName(devices, name);
    if (!tty || !tty->onUsb) return false;
    *vendor = SInt16(tty->usbVendor);
    *product = SInt16(tty->usbProduct);
    return true;
}

std::string CreateUSBProductNameForPortName(const char* name) {
    const auto devices = CurrentDevices();
    const TtyDevice* tty = FindByPortName(devices, name);
    return tty && tty->onUsb ? tty->usbProductName : std::string();
}

bool IsUSBDeviceConnected(SInt16 vendor, SInt16 product) {
    const auto usb = CCarbonXSerialPort::GetDeviceSource().ListUsbDevices();
    return std::any_of(usb.begin(), usb.end(), [&](const UsbDevice& device) {
        // Ids above 32767 arrive negative in SInt16; casting back to UInt16 makes them comparable
        // again.
        return device.vendor == UInt16(vendor) && device.product == UInt16(product);
    });
}

bool CarbonXIsTabletConnected() { return IsUSBDeviceConnected(2250, 16) || IsUSBDeviceConnected(21827, 13); }
