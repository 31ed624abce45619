// The device-tree source of device lists: the sysfs and /dev layout that
// libudev reads, laid out under a folder of one's choosing.
#include <filesystem>
#include <fstream>
#include <string>

#include "TtyDevices.h"

namespace fs = std::filesystem;

namespace {

// A file that is missing or cannot be read gives an empty string, the same as an empty attribute.
std::string ReadAttribute(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

bool IsUsbDevice(const fs::path& folder) {
    std::error_code ec;
    return fs::exists(folder / "idVendor", ec) && fs::exists(folder / "idProduct", ec);
}

class TreeTtyDeviceSource final : public TtyDeviceSource {
public:
    explicit TreeTtyDeviceSource(std::string root)
        : mRoot(std::move(root)), mNotices((mRoot / "sys/class/tty").string()) {}

    int GetChangeDescriptor() override { return mNotices.GetDescriptor(); }
    bool TakeChanges() override { return mNotices.Take(); }

    std::vector<TtyDevice> ListTtyDevices() override {
        std::vector<TtyDevice> list;
        std::error_code ec;
        const fs::path classFolder = mRoot / "sys/class/tty";
        // With the error code a missing folder gives an empty list instead of an exception.
        for (const auto& entry : fs::directory_iterator(classFolder, ec)) {
            // The class entry is a link; its real path is needed because the climb below goes
            // through the parent folders of the hardware.
            const fs::path device = fs::canonical(entry.path(), ec);
            if (ec || !fs::exists(device / "device", ec)) continue;  // virtual: no hardware parent
            // Only a type of exactly "0" drops the device; one without a type file reads as empty
            // and stays.
            if (ReadAttribute(device / "type") == "0") continue;
            TtyDevice tty;
            tty.sysName = entry.path().filename().string();
            // The paths reported leave out the root, as they would read on a running system.
            tty.devNode = "/dev/" + tty.sysName;
            tty.byIdLink = FindByIdLink(tty.sysName);
            // Climbs to the nearest USB device and stops there, so that a hub further up does not
            // replace the adapter's identity. From .../usb1/1-1/1-1:1.0/ttyUSB0/tty/ttyUSB0 it
            // passes the interface folder and ends at 1-1. Without a USB parent it ends at the
            // root.
            for (fs::path up = device.parent_path(); up.has_relative_path() && up != mRoot; up = up.parent_path()) {
                if (!IsUsbDevice(up)) continue;
                tty.onUsb = true;
                tty.usbVendor = TtyDevices::ParseHex16(ReadAttribute(up / "idVendor"));
                tty.usbProduct = TtyDevices::ParseHex16(ReadAttribute(up / "idProduct"));
                tty.usbProductName = ReadAttribute(up / "product");
                break;
            }
            list.push_back(std::move(tty));
        }
        return list;
    }

    std::vector<UsbDevice> ListUsbDevices() override {
        std::vector<UsbDevice> list;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(mRoot / "sys/bus/usb/devices", ec)) {
            const fs::path device = fs::canonical(entry.path(), ec);
            // The bus folder also links interfaces, such as 1-1:1.0, which have no idVendor and
            // are passed over.
            if (ec || !IsUsbDevice(device)) continue;
            list.push_back({TtyDevices::ParseHex16(ReadAttribute(device / "idVendor")),
                            TtyDevices::ParseHex16(ReadAttribute(device / "idProduct"))});
        }
        return list;
    }

private:
    std::string FindByIdLink(const std::string& sysName) const {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(mRoot / "dev/serial/by-id", ec)) {
            // The link is read, not followed, so its target need not exist: "../../ttyUSB0"
            // matches by its last part alone.
            const fs::path target = fs::read_symlink(entry.path(), ec);
            if (!ec && target.filename() == sysName) return "/dev/serial/by-id/" + entry.path().filename().string();
        }
        return {};
    }

    // Must stay declared before mNotices, whose constructor argument is built from it.
    fs::path mRoot;
    FolderChangeNotices mNotices;
};

}  // namespace

std::unique_ptr<TtyDeviceSource> TtyDeviceSource::MakeTreeSource(std::string root) {
    return std::make_unique<TreeTtyDeviceSource>(std::move(root));
}

unsigned short TtyDevices::ParseHex16(const std::string& text) {
    // Four digits at most keep the value within 16 bits. "1b79" grows as 0x1, 0x1b, 0x1b7, 0x1b79;
    // one character that is not a hex digit makes the whole result 0, which a caller cannot tell
    // from a real "0000".
    if (text.empty() || text.size() > 4) return 0;
    unsigned value = 0;
    for (char c : text) {
        value <<= 4;
        if (c >= '0' && c <= '9')
            value |= unsigned(c - '0');
        else if (c >= 'a' && c <= 'f')
            value |= unsigned(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            value |= unsigned(c - 'A' + 10);
        else
            return 0;
    }
    return static_cast<unsigned short>(value);
}
