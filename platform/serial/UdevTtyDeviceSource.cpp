// The libudev source of device lists.
#include <libudev.h>

#include <memory>
#include <sstream>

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

class UdevTtyDeviceSource final : public TtyDeviceSource {
public:
    std::vector<TtyDevice> ListTtyDevices() override {
        std::vector<TtyDevice> list;
        UdevPtr<udev> context(udev_new());
        if (!context) return list;
        ForEachDevice(context.get(), "tty", [&](udev_device* device) {
            // Consoles and pseudo-terminals are virtual: no hardware parent.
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
};

}  // namespace

std::unique_ptr<TtyDeviceSource> TtyDeviceSource::MakeUdevSource() { return std::make_unique<UdevTtyDeviceSource>(); }
