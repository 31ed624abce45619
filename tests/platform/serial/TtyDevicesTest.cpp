/*
 * Builds a miniature sysfs and /dev under the temporary folder and checks what a device source
 * reads from it. The fixture lays out device folders with their attribute files, then links them
 * into the class and bus folders where the source finds them. Other tests cover a missing tree,
 * the machine's own devices and the parsing of hex attributes.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "TtyDevices.h"

namespace fs = std::filesystem;

namespace {

// A small sysfs and /dev tree: a USB adapter with a by-id link, a serial
// controller with and without a UART, a virtual console and a digitizer.
class DeviceTree : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart; removing the folder first
        // clears what an earlier run with the same id left behind.
        root = fs::temp_directory_path() / ("corvane-ttytree-" + std::to_string(getpid()));
        fs::remove_all(root);
        const fs::path usb = Dir("sys/devices/pci0000:00/usb1/1-2");
        File(usb / "idVendor", "1b79\n");
        File(usb / "idProduct", "0011\n");
        File(usb / "product", "Veltramark Remote Receiver\n");
        Tty("ttyUSB0", usb / "1-2:1.0/ttyUSB0/tty/ttyUSB0", true);
        fs::create_directories(root / "dev/serial/by-id");
        // The target is relative to by-id, so two levels up gives dev/ttyUSB0. That node is never
        // created: the link has to be matched by its target's name, not by opening it.
        fs::create_symlink("../../ttyUSB0", root / "dev/serial/by-id/usb-Veltramark_Receiver_0042-if00-port0");

        const fs::path uart = Dir("sys/devices/platform/serial8250");
        // The type file tells the two ports apart: with 0 the port counts as an empty slot and is
        // left out, with 4 it is listed.
        Tty("ttyS0", uart / "tty/ttyS0", true, "0\n");
        Tty("ttyS1", uart / "tty/ttyS1", true, "4\n");
        Tty("tty1", root / "sys/devices/virtual/tty/tty1", false);

        const fs::path pen = Dir("sys/devices/pci0000:00/usb1/1-3");
        File(pen / "idVendor", "08ca\n");
        File(pen / "idProduct", "0010\n");
        fs::create_directories(root / "sys/bus/usb/devices");
        fs::create_directory_symlink(usb, root / "sys/bus/usb/devices/1-2");
        fs::create_directory_symlink(pen, root / "sys/bus/usb/devices/1-3");
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path Dir(const std::string& relative) {
        fs::create_directories(root / relative);
        return root / relative;
    }
    static void File(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }
    void Tty(const std::string& name, const fs::path& folder, bool hardware, const std::string& type = "") {
        fs::create_directories(folder);
        // The device link points two levels above the tty folder. For ttyUSB0 that is
        // 1-2:1.0/ttyUSB0, and going up from there reaches 1-2, where idVendor and product lie. A
        // virtual console gets no such link.
        if (hardware) fs::create_directory_symlink(folder.parent_path().parent_path(), folder / "device");
        if (!type.empty()) File(folder / "type", type);
        fs::create_directories(root / "sys/class/tty");
        fs::create_directory_symlink(folder, root / "sys/class/tty" / name);
    }

    fs::path root;
};

}  // namespace

TEST_F(DeviceTree, ListsHardwareTtysWithTheirUsbIdentityAndStableName) {
    auto devices = TtyDeviceSource::MakeTreeSource(root.string())->ListTtyDevices();
    // The listing order is not relied on; sorted by name, ttyS1 comes before ttyUSB0, which fixes
    // the indexes used below.
    std::sort(devices.begin(), devices.end(), [](auto& a, auto& b) { return a.sysName < b.sysName; });
    ASSERT_EQ(devices.size(), 2u) << "the empty UART slot and the console must be left out";

    const TtyDevice& adapter = devices[1];
    EXPECT_EQ(adapter.sysName, "ttyUSB0");
    // Node and link are reported as paths from /dev, without the temporary root in front.
    EXPECT_EQ(adapter.devNode, "/dev/ttyUSB0");
    EXPECT_EQ(adapter.byIdLink, "/dev/serial/by-id/usb-Veltramark_Receiver_0042-if00-port0");
    EXPECT_TRUE(adapter.onUsb);
    // The files hold hex: 1b79 is 7033 and 0011 is 17.
    EXPECT_EQ(adapter.usbVendor, 7033);
    EXPECT_EQ(adapter.usbProduct, 17);
    EXPECT_EQ(adapter.usbProductName, "Veltramark Remote Receiver");

    const TtyDevice& uart = devices[0];
    EXPECT_EQ(uart.sysName, "ttyS1");
    EXPECT_FALSE(uart.onUsb);
    EXPECT_TRUE(uart.byIdLink.empty());
}

TEST_F(DeviceTree, ListsUsbDevicesForTheDigitizerCheck) {
    auto usb = TtyDeviceSource::MakeTreeSource(root.string())->ListUsbDevices();
    ASSERT_EQ(usb.size(), 2u);
    // 08ca is 2250 and 0010 is 16, the digitizer's entry in the tree.
    EXPECT_TRUE(std::any_of(usb.begin(), usb.end(), [](auto& d) { return d.vendor == 2250 && d.product == 16; }));
}

TEST(TtyDevices, AMissingTreeListsNothing) {
    auto source = TtyDeviceSource::MakeTreeSource("/nonexistent/corvane-tree");
    EXPECT_TRUE(source->ListTtyDevices().empty());
    EXPECT_TRUE(source->ListUsbDevices().empty());
}

TEST(TtyDevices, TheSystemListNeverHoldsPseudoTerminalsOrConsoles) {
    // Runs on the real machine, where the list may be empty; then there is nothing to check and
    // the test passes.
    for (const auto& tty : TtyDeviceSource::MakeUdevSource()->ListTtyDevices()) {
        // Searching backwards from position 0 can match only at the start, so 0 would mean the
        // path has this prefix.
        EXPECT_NE(tty.devNode.rfind("/dev/pts/", 0), 0u) << tty.devNode;
        EXPECT_NE(tty.sysName, "tty0");
        EXPECT_NE(tty.sysName, "console");
    }
}

TEST(TtyDevices, ParsesSysfsHexNumbers) {
    struct Case {
        const char* text;
        unsigned short value;
    };
    // Five digits do not fit 16 bits and give 0 rather than a cut-off 0x2345; empty and non-hex
    // text give 0 too.
    const Case cases[] = {{"1b79", 0x1b79}, {"08CA", 0x08ca}, {"0", 0}, {"", 0}, {"12345", 0}, {"zz", 0}};
    for (const auto& c : cases) EXPECT_EQ(TtyDevices::ParseHex16(c.text), c.value) << c.text;
}
