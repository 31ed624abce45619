// The libudev source: hidraw nodes, with the USB identity of the HID device
// above each, and a udev monitor for hot plug.
#include <fcntl.h>
#include <libudev.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

#include "HidDevices.h"
#include "UdevPtr.h"
#include "UniqueFd.h"

namespace {

std::string Text(const char* value) { return value ? value : ""; }

// The HID device above a hidraw node; null when there is none.
udev_device* HidParent(udev_device* hidraw) {
    // libudev keeps the parent as part of the child: the result needs no unref of its own and is
    // valid only while hidraw is held.
    return udev_device_get_parent_with_subsystem_devtype(hidraw, "hid", nullptr);
}

// The syspath is the key since a "remove" event still carries it and ReadDescriptor can look the
// device up by it again. Without a HID parent only key and devNode are filled in.
HidDeviceIdentity IdentityOf(udev_device* hidraw) {
    HidDeviceIdentity identity;
    identity.key = Text(udev_device_get_syspath(hidraw));
    identity.devNode = Text(udev_device_get_devnode(hidraw));
    udev_device* hid = HidParent(hidraw);
    if (!hid) return identity;
    // "0003:000008CA:00000010": bus, vendor and product.
    unsigned bus = 0, vendor = 0, product = 0;
    // All three fields must parse, or vendor and product keep their defaults. The fields are
    // hexadecimal and zero-padded to eight digits, so the sample gives vendor 0x08CA and product
    // 0x0010, which fit the 16-bit members.
    if (std::sscanf(Text(udev_device_get_property_value(hid, "HID_ID")).c_str(), "%x:%x:%x", &bus, &vendor, &product) ==
        3) {
        identity.vendor = std::uint16_t(vendor);
        identity.product = std::uint16_t(product);
    }
    identity.name = Text(udev_device_get_property_value(hid, "HID_NAME"));
    // The USB product string wins over HID_NAME when there is one; a device on another bus, such
    // as Bluetooth, has no usb_device above it and keeps HID_NAME.
    if (udev_device* usb = udev_device_get_parent_with_subsystem_devtype(hidraw, "usb", "usb_device"))
        if (const char* product_name = udev_device_get_sysattr_value(usb, "product")) identity.name = product_name;
    return identity;
}

class UdevHidRawDevice final : public HidInputDevice {
public:
    explicit UdevHidRawDevice(UniqueFd fd) : mFd(std::move(fd)) {}
    int Fd() const override { return mFd.Get(); }

    HidReadResult ReadReport(std::vector<std::uint8_t>& report) override {
        // One read of a hidraw node yields one report. The buffer is grown again on each call
        // because the previous call shrank it to its report's length.
        report.resize(4096);
        for (;;) {
            const ssize_t count = ::read(mFd.Get(), report.data(), report.size());
            if (count > 0) {
                report.resize(std::size_t(count));
                return HidReadResult::Report;
            }
            // The retry must come before the clear below: an emptied buffer would make the next
            // read ask for zero bytes, and its result of 0 would pass for Gone.
            if (count < 0 && errno == EINTR) continue;
            report.clear();
            if (count < 0 && errno == EAGAIN) return HidReadResult::NoData;
            return HidReadResult::Gone;  // end of file, ENODEV once unplugged, or EIO
        }
    }

private:
    UniqueFd mFd;
};

class UdevHidDeviceSource final : public HidDeviceSource {
public:
    UdevHidDeviceSource() : mUdev(udev_new()) {
        if (!mUdev) throw HidDeviceError{errno ? errno : ENOMEM};
        // The "udev" group delivers events after the udev daemon has run its rules, so the device
        // node is set up by then. The filter is added before receiving is enabled, so that other
        // subsystems' events are not queued.
        mMonitor.reset(udev_monitor_new_from_netlink(mUdev.get(), "udev"));
        if (!mMonitor || udev_monitor_filter_add_match_subsystem_devtype(mMonitor.get(), "hidraw", nullptr) < 0 ||
            udev_monitor_enable_receiving(mMonitor.get()) < 0)
            throw HidDeviceError{errno ? errno : EIO};
    }

    // The monitor owns this descriptor, so callers may poll it but must not close it. When it is
    // readable, TakeEvents has something to fetch.
    int EventFd() const override { return udev_monitor_get_fd(mMonitor.get()); }

    std::vector<HidDeviceIdentity> ListDevices() override {
        std::vector<HidDeviceIdentity> list;
        UdevPtr<udev_enumerate> enumerate(udev_enumerate_new(mUdev.get()));
        if (!enumerate) throw HidDeviceError{ENOMEM};
        udev_enumerate_add_match_subsystem(enumerate.get(), "hidraw");
        if (const int rc = udev_enumerate_scan_devices(enumerate.get()); rc < 0) throw HidDeviceError{-rc};
        udev_list_entry* entry;
        udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate.get())) {
            // A device unplugged between the scan and this look-up gives null and is left out.
            UdevPtr<udev_device> device(udev_device_new_from_syspath(mUdev.get(), udev_list_entry_get_name(entry)));
            if (device) list.push_back(IdentityOf(device.get()));
        }
        return list;
    }

    // Drains the monitor until it returns null. The monitor has been receiving since the
    // constructor, so a device plugged in before ListDevices ran can be both in that list and in
    // an "add" here; the key tells that they are the same.
    std::vector<HidDeviceEvent> TakeEvents() override {
        std::vector<HidDeviceEvent> events;
        while (UdevPtr<udev_device> device{udev_monitor_receive_device(mMonitor.get())}) {
            const std::string action = Text(udev_device_get_action(device.get()));
            if (action == "add") events.push_back({true, IdentityOf(device.get())});
            // The device's sysfs entries are gone by now, so only the key is filled in and the
            // receiver has to match on it. Other actions, such as "change", produce no event.
            if (action == "remove") {
                HidDeviceIdentity gone;
                gone.key = Text(udev_device_get_syspath(device.get()));
                events.push_back({false, std::move(gone)});
            }
        }
        return events;
    }

    // Looks the device up afresh by its key, so one that has been unplugged since it was listed
    // ends in ENODEV.
    std::vector<std::uint8_t> ReadDescriptor(const HidDeviceIdentity& device) override {
        UdevPtr<udev_device> hidraw(udev_device_new_from_syspath(mUdev.get(), device.key.c_str()));
        udev_device* hid = hidraw ? HidParent(hidraw.get()) : nullptr;
        if (!hid) throw HidDeviceError{ENODEV};
        std::ifstream file(Text(udev_device_get_syspath(hid)) + "/report_descriptor", std::ios::binary);
        if (!file) throw HidDeviceError{errno ? errno : ENOENT};
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    std::unique_ptr<HidInputDevice> Open(const HidDeviceIdentity& device) override {
        if (device.devNode.empty()) throw HidDeviceError{ENODEV};
        // O_NONBLOCK is what lets ReadReport answer NoData instead of waiting for the next report.
        UniqueFd fd(::open(device.devNode.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        if (!fd.IsOpen()) throw HidDeviceError{errno};
        return std::make_unique<UdevHidRawDevice>(std::move(fd));
    }

private:
    // Declared before the monitor, so it is destroyed after the monitor made from it.
    UdevPtr<udev> mUdev;
    UdevPtr<udev_monitor> mMonitor;
};

}  // namespace

std::unique_ptr<HidDeviceSource> HidDeviceSource::MakeUdevSource() { return std::make_unique<UdevHidDeviceSource>(); }
