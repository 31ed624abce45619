// The libudev source of device lists.
#include <libudev.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "TtyDevices.h"
#include "UdevPtr.h"

namespace {

std::string Text(const char* value) { return value ? value : ""; }

// Walks the devices of one subsystem; visit gets each device (not owned).
template <class Visit>
void ForEachDevice(udev* context, const char* subsystem, Visit visit) {
    UdevPtr<udev_enumerate> enumerate(udev_enumerate_new(context));
    if (!enumerate) return;
    udev_enumerate_add_match_subsystem(enumerate.get(), subsystem);
    if (udev_enumerate_scan_devices(enumerate.get()) < 0) return;
    udev_list_entry* entry;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate.get())) {
        UdevPtr<udev_device> device(udev_device_new_from_syspath(context, udev_list_entry_get_name(entry)));
        if (device) visit(device.get());
    }
}

// Walks the tty devices that sit on hardware; visit gets each device (not owned). Most of the tty
// class is consoles and pseudo-terminals (virtual: their folder has no "device" link), and a udev
// enumeration would read each one's properties and parents, several milliseconds at every scan;
// the class folder's links tell them apart for a look-up each.
template <class Visit>
void ForEachHardwareTty(udev* context, Visit visit) {
    const std::string classFolder = "/sys/class/tty/";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(classFolder, ec)) {
        const std::string syspath = entry.path().string();
        if (access((syspath + "/device").c_str(), F_OK) != 0) continue;
        UdevPtr<udev_device> device(udev_device_new_from_syspath(context, syspath.c_str()));
        if (device) visit(device.get());
    }
}

// Where the udev daemon runs, it announces devices once their nodes and links exist.
constexpr const char* kUdevDaemonControl = "/run/udev/control";

class UdevTtyDeviceSource final : public TtyDeviceSource {
public:
    UdevTtyDeviceSource() { StartChangeNotices(); }

    int GetChangeDescriptor() override {
        if (mMonitor) return udev_monitor_get_fd(mMonitor.get());
        return mNodeNotices ? mNodeNotices->GetDescriptor() : -1;
    }

    bool TakeChanges() override {
        if (!mMonitor) return mNodeNotices && mNodeNotices->Take();
        bool changed = false;
        while (UdevPtr<udev_device> device{udev_monitor_receive_device(mMonitor.get())}) changed = true;
        return changed;
    }

    std::vector<TtyDevice> ListTtyDevices() override {
        std::vector<TtyDevice> list;
        UdevPtr<udev> context(udev_new());
        if (!context) return list;
        ForEachHardwareTty(context.get(), [&](udev_device* device) {
            if (!udev_device_get_parent(device) || !udev_device_get_devnode(device)) return;
            // A serial controller slot without a UART behind it.
            if (Text(udev_device_get_sysattr_value(device, "type")) == "0") return;
            TtyDevice tty;
            tty.sysName = Text(udev_device_get_sysname(device));
            tty.devNode = Text(udev_device_get_devnode(device));
            std::istringstream links(Text(udev_device_get_property_value(device, "DEVLINKS")));
            for (std::string link; links >> link;)
                if (link.rfind("/dev/serial/by-id/", 0) == 0) tty.byIdLink = link;
            if (udev_device* usb = udev_device_get_parent_with_subsystem_devtype(device, "usb", "usb_device")) {
                tty.onUsb = true;
                tty.usbVendor = TtyDevices::ParseHex16(Text(udev_device_get_sysattr_value(usb, "idVendor")));
                tty.usbProduct = TtyDevices::ParseHex16(Text(udev_device_get_sysattr_value(usb, "idProduct")));
                tty.usbProductName = Text(udev_device_get_sysattr_value(usb, "product"));
            }
            list.push_back(std::move(tty));
        });
        return list;
    }

    std::vector<UsbDevice> ListUsbDevices() override {
        std::vector<UsbDevice> list;
        UdevPtr<udev> context(udev_new());
        if (!context) return list;
        ForEachDevice(context.get(), "usb", [&](udev_device* device) {
            if (Text(udev_device_get_devtype(device)) != "usb_device") return;
            list.push_back({TtyDevices::ParseHex16(Text(udev_device_get_sysattr_value(device, "idVendor"))),
                            TtyDevices::ParseHex16(Text(udev_device_get_sysattr_value(device, "idProduct")))});
        });
        return list;
    }

private:
    // A udev monitor of tty and USB devices; without the daemon, the kernel's device nodes
    // coming and going in /dev.
    void StartChangeNotices() {
        if (access(kUdevDaemonControl, F_OK) == 0) {
            mContext.reset(udev_new());
            if (mContext) mMonitor.reset(udev_monitor_new_from_netlink(mContext.get(), "udev"));
            if (mMonitor && (udev_monitor_filter_add_match_subsystem_devtype(mMonitor.get(), "tty", nullptr) < 0 ||
                             udev_monitor_filter_add_match_subsystem_devtype(mMonitor.get(), "usb", "usb_device") < 0 ||
                             udev_monitor_enable_receiving(mMonitor.get()) < 0)) {
                mMonitor.reset();
            }
        }
        if (!mMonitor) {
            mNodeNotices = std::make_unique<FolderChangeNotices>("/dev");
            if (mNodeNotices->GetDescriptor() < 0) mNodeNotices.reset();
        }
    }

    UdevPtr<udev> mContext;
    UdevPtr<udev_monitor> mMonitor;
    std::unique_ptr<FolderChangeNotices> mNodeNotices;
};

}  // namespace

std::unique_ptr<TtyDeviceSource> TtyDeviceSource::MakeUdevSource() { return std::make_unique<UdevTtyDeviceSource>(); }
