// The port list of the serial back end and the USB identity of its ports.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>

#include "CCarbonXSerialPort.h"
#include "DescriptorWatch.h"
#include "TtyDevices.h"

namespace {

constexpr const char* kRemoteReceiverProduct = "Veltramark Remote Receiver";

struct Discovery {
    std::mutex mutex;
    std::unique_ptr<TtyDeviceSource> source;
    std::vector<std::string> extraPaths;
    // Hot-plug, main thread only: the watch of the source's notices, and whom it tells.
    std::unique_ptr<WatchedDescriptor> watch;
    std::function<void()> hotPlugListener;
    // The source's last list, good until its next notice; kept only while the watch runs.
    std::optional<std::vector<TtyDevice>> devices;
};

Discovery& TheDiscovery() {
    static Discovery discovery;
    return discovery;
}

TtyDeviceSource& SourceLocked(Discovery& discovery) {
    if (!discovery.source) discovery.source = TtyDeviceSource::MakeUdevSource();
    return *discovery.source;
}

// A notice empties the kept list, so the next scan reads the system's list afresh.
void TakeNotices() {
    Discovery& discovery = TheDiscovery();
    std::function<void()> listener;
    {
        std::lock_guard lock(discovery.mutex);
        if (!SourceLocked(discovery).TakeChanges()) return;
        discovery.devices.reset();
        listener = discovery.hotPlugListener;
    }
    if (listener) listener();
}

// On the main thread, at each scan, until the event loop watches (its pump installs the watcher).
void EnsureWatch() {
    Discovery& discovery = TheDiscovery();
    std::lock_guard lock(discovery.mutex);
    if (discovery.watch) return;
    discovery.watch = WatchDescriptor(SourceLocked(discovery).GetChangeDescriptor(), TakeNotices);
}

CCarbonSerialPort_portNameT NamesOf(const TtyDevice& tty) {
    if (!tty.byIdLink.empty()) return {std::filesystem::path(tty.byIdLink).filename().string(), tty.byIdLink, ""};
    return {tty.sysName, tty.devNode, ""};
}

// Each list is a new one, so no name or path of one device can linger into the next. While
// hot-plug notices are watched, the list is read again only after a notice.
std::vector<TtyDevice> CurrentDevices() {
    Discovery& discovery = TheDiscovery();
    std::lock_guard lock(discovery.mutex);
    if (!discovery.watch) return SourceLocked(discovery).ListTtyDevices();
    if (!discovery.devices) discovery.devices = SourceLocked(discovery).ListTtyDevices();
    return *discovery.devices;
}

const TtyDevice* FindByPortName(const std::vector<TtyDevice>& devices, const char* name) {
    if (!name) return nullptr;
    for (const auto& tty : devices)
        if (NamesOf(tty).first == name) return &tty;
    return nullptr;
}

}  // namespace

void CCarbonXSerialPort::SetDeviceSource(std::unique_ptr<TtyDeviceSource> source) {
    Discovery& discovery = TheDiscovery();
    std::unique_ptr<WatchedDescriptor> oldWatch;
    std::unique_ptr<TtyDeviceSource> oldSource;
    {
        std::lock_guard lock(discovery.mutex);
        oldWatch = std::move(discovery.watch);  // it watches the old source's descriptor
        oldSource = std::exchange(discovery.source, std::move(source));
        discovery.devices.reset();
    }
    oldWatch.reset();
    if (discovery.hotPlugListener) EnsureWatch();
}

TtyDeviceSource& CCarbonXSerialPort::GetDeviceSource() {
    std::lock_guard lock(TheDiscovery().mutex);
    return SourceLocked(TheDiscovery());
}

void CCarbonXSerialPort::SetHotPlugListener(std::function<void()> listener) {
    {
        std::lock_guard lock(TheDiscovery().mutex);
        TheDiscovery().hotPlugListener = std::move(listener);
    }
    EnsureWatch();
}

bool CCarbonXSerialPort::PortsChangeUnannounced() {
    std::lock_guard lock(TheDiscovery().mutex);
    return !TheDiscovery().watch || !TheDiscovery().extraPaths.empty();
}

void CCarbonXSerialPort::SetExtraPortPaths(std::vector<std::string> paths) {
    std::lock_guard lock(TheDiscovery().mutex);
    TheDiscovery().extraPaths = std::move(paths);
}

std::vector<std::string> CCarbonXSerialPort::GetExtraPortPaths() {
    std::lock_guard lock(TheDiscovery().mutex);
    return TheDiscovery().extraPaths;
}

void CCarbonXSerialPort::GetPortList(std::vector<CCarbonSerialPort_portNameT>& list) {
    auto devices = CurrentDevices();
    std::sort(devices.begin(), devices.end(), [](auto& a, auto& b) { return a.sysName < b.sysName; });
    std::optional<bool> tablet;
    for (const auto& tty : devices) {
        if (tty.usbProductName == kRemoteReceiverProduct) {
            if (!tablet) tablet = CarbonXIsTabletConnected();
            if (!*tablet) continue;
        }
        list.push_back(NamesOf(tty));
    }
    std::vector<std::string> extra;
    {
        std::lock_guard lock(TheDiscovery().mutex);
        extra = TheDiscovery().extraPaths;
    }
    for (const auto& path : extra) {
        std::error_code ec;
        if (!path.empty() && std::filesystem::exists(path, ec)) list.push_back({path, path, ""});
    }
}

void CCarbonXSerialPortAllocator::GetPorts(std::vector<CPort*>& ports) {
    EnsureWatch();
    std::vector<CCarbonSerialPort_portNameT> names;
    CCarbonXSerialPort::GetPortList(names);
    for (const auto& entry : names) ports.push_back(new CCarbonXSerialPort(entry));
}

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
        return device.vendor == UInt16(vendor) && device.product == UInt16(product);
    });
}

bool CarbonXIsTabletConnected() { return IsUSBDeviceConnected(2250, 16) || IsUSBDeviceConnected(21827, 13); }
