/*
 * Runs the real Linux serial port against pseudo-terminals, and its port listing against a made-up
 * device tree. In the first half a test holds the master side, so it can feed the port bytes,
 * drain what the port sends, or leave the line full. In the second half a temporary folder
 * imitates the parts of /sys and /dev that link a tty to its USB device. The device source and the
 * extra port paths are shared by the whole class, so the fixture resets them after each test.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "CCarbonXSerialPort.h"
#include "TtyDevices.h"

namespace {

// A pseudo-terminal whose master side the test plays.
struct Pty {
    // Only the master stays open; the port under test opens the slave itself by path. The master
    // is non-blocking so that ReadMaster can poll instead of hanging when nothing has arrived.
    Pty() {
        char name[256];
        int slave = -1;
        if (openpty(&master, &slave, name, nullptr, nullptr) != 0) throw std::runtime_error("openpty");
        // The slave starts the way a fresh Linux terminal does: echo,
        // canonical, CR to NL; the port must undo all of it.
        close(slave);
        path = name;
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    }
    ~Pty() { close(master); }
    // Returns as soon as atLeast bytes are there, possibly with more, since one read takes up to
    // 4096. After 2000 tries, with 500 microseconds of sleep for each empty one, it gives back
    // what it has, so a silent line costs about a second and then fails the caller's comparison.
    std::string ReadMaster(size_t atLeast) {
        std::string got;
        for (int tries = 0; tries < 2000 && got.size() < atLeast; ++tries) {
            char buffer[4096];
            ssize_t n = read(master, buffer, sizeof buffer);
            if (n > 0)
                got.append(buffer, size_t(n));
            else
                usleep(500);
        }
        return got;
    }
    int master = -1;
    std::string path;
};

std::string ReadPort(CCarbonXSerialPort& port, size_t atLeast) {
    std::string got;
    for (int tries = 0; tries < 2000 && got.size() < atLeast; ++tries) {
        unsigned char buffer[256];
        // The count goes in as the buffer's size and comes out as the bytes read, so it must be
        // set again on each try. Left at 0 after an empty read, it would offer no room on the
        // next.
        unsigned long count = sizeof buffer;
        port.Read_Interrupt(buffer, &count);
        if (count)
            got.append(reinterpret_cast<char*>(buffer), count);
        else
            usleep(500);
    }
    return got;
}

}  // namespace

TEST(CCarbonXSerialPort, OpensTheBoardLineRawAt9600EightNoneOne) {
    Pty pty;
    termios before{};
    {
        // Samples the settings before the port touches the line, for the comparison after Stop.
        // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal. The
        // settings survive this close because the master is still open.
        int fd = open(pty.path.c_str(), O_RDWR | O_NOCTTY);
        tcgetattr(fd, &before);
        close(fd);
    }
    CCarbonXSerialPort port({"pty", pty.path, ""});
    ASSERT_TRUE(port.Start());
    termios line{};
    ASSERT_EQ(tcgetattr(port.Descriptor(), &line), 0);
    EXPECT_EQ(cfgetispeed(&line), B9600);
    EXPECT_EQ(cfgetospeed(&line), B9600);
    EXPECT_EQ(line.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(line.c_cflag & (PARENB | CSTOPB), 0u);
    EXPECT_TRUE(line.c_cflag & CLOCAL);
    EXPECT_TRUE(line.c_cflag & CREAD);
    EXPECT_EQ(line.c_lflag & (ICANON | ISIG | ECHO | ECHOE), 0u);
    EXPECT_EQ(line.c_iflag & (ICRNL | IXON | ISTRIP), 0u) << "binary board data must pass untranslated";
    EXPECT_EQ(line.c_cc[VMIN], 1);
    EXPECT_EQ(line.c_cc[VTIME], 0);

    // Every byte value passes both ways, CR, NL, XON and XOFF among them.
    std::string all;
    // A line that isn't raw would change several of these: 3 would raise a signal, 13 would arrive
    // as 10, and 17 and 19 would be swallowed as flow control.
    for (int b = 0; b < 256; ++b) all.push_back(char(b));
    ASSERT_EQ(write(pty.master, all.data(), all.size()), ssize_t(all.size()));
    EXPECT_EQ(ReadPort(port, all.size()), all);
    port.Write(reinterpret_cast<const unsigned char*>(all.data()), all.size());
    port.Idle();
    EXPECT_EQ(pty.ReadMaster(all.size()), all);

    port.Stop();
    EXPECT_EQ(port.Descriptor(), -1);
    int fd = open(pty.path.c_str(), O_RDWR | O_NOCTTY);
    termios after{};
    tcgetattr(fd, &after);
    close(fd);
    EXPECT_EQ(after.c_lflag, before.c_lflag) << "closing restores the settings the line had";
    EXPECT_EQ(after.c_iflag, before.c_iflag);
}

TEST(CCarbonXSerialPort, ReadingNothingIsAnErrorWithACountOfZero) {
    Pty pty;
    CCarbonXSerialPort port({"pty", pty.path, ""});
    ASSERT_TRUE(port.Start());
    unsigned char buffer[16];
    unsigned long count = sizeof buffer;
    // Callers must expect this error on an idle line: EAGAIN means no data yet, not a broken port.
    // The count goes in as 16 and must come back as 0, or stale buffer contents would be taken for
    // input.
    EXPECT_EQ(port.Read_Interrupt(buffer, &count), EAGAIN);
    EXPECT_EQ(count, 0u);
}

TEST(CCarbonXSerialPort, ASecondPortCannotOpenALineThatIsHeld) {
    Pty pty;
    CCarbonXSerialPort first({"pty", pty.path, ""});
    CCarbonXSerialPort second({"pty", pty.path, ""});
    ASSERT_TRUE(first.Start());
    // Opening a terminal twice is normally allowed on Linux, so the refusal comes from the first
    // port claiming the line. Stop gives the claim up, as the second port's later start shows.
    EXPECT_FALSE(second.Start());
    EXPECT_EQ(second.Descriptor(), -1);
    first.Stop();
    EXPECT_TRUE(second.Start());
    second.Stop();

    CCarbonXSerialPort nowhere({"gone", "/dev/serial/by-id/none-such", ""});
    EXPECT_FALSE(nowhere.Start());
    CCarbonXSerialPort nameless({"no path", "", ""});
    EXPECT_FALSE(nameless.Start()) << "a port listed without a path cannot open";
}

TEST(CCarbonXSerialPort, KeepsWhatAFullLineDidNotTakeAndSendsItLater) {
    Pty pty;
    CCarbonXSerialPort port({"pty", pty.path, ""});
    ASSERT_TRUE(port.Start());
    std::string big;
    // 200000 bytes are far more than the pseudo-terminal buffers. The repeating alphabet makes a
    // missing or swapped piece visible in the final comparison, unless it is a multiple of 26
    // long, and then the size check catches a loss.
    for (int i = 0; i < 200000; ++i) big.push_back(char('A' + i % 26));
    port.Write(reinterpret_cast<const unsigned char*>(big.data()), big.size());
    port.Idle();  // the pseudo-terminal takes a few kilobytes and then refuses
    EXPECT_GT(port.PendingOutput(), 0) << "the tail must wait, not be dropped";
    EXPECT_EQ(port.RunStatus(), kPortRunning) << "a full line is not a failed write";
    std::string got;
    // Reading makes room on the line and Idle fills it again; neither alone would finish, as both
    // ends run on this one thread. Asking for 1 byte returns after the first successful read, so
    // at up to 4096 bytes a turn at least 49 turns are needed.
    for (int tries = 0; tries < 5000 && got.size() < big.size(); ++tries) {
        got += pty.ReadMaster(1);
        port.Idle();
    }
    EXPECT_EQ(got.size(), big.size());
    EXPECT_TRUE(got == big) << "bytes lost or out of order";
    EXPECT_EQ(port.PendingOutput(), 0);
}

TEST(CCarbonXSerialPort, RefusesSpeedsLinuxLacksAndKeepsTheLineAsItWas) {
    Pty pty;
    CCarbonXSerialPort port({"pty", pty.path, ""});
    ASSERT_TRUE(port.Start());
    // Linux has no standard speed constant for these rates. The refusal must come before any
    // setting is changed, so the line still reads 9600 afterwards.
    for (auto rate : {kBaud7200, kBaud14400, kBaud28800, kBaud76800})
        EXPECT_EQ(port.SetPortOptions(rate, true, kDataBits8, kParityNone, kStopBits1), kUnsupportedSpeedErr);
    termios line{};
    tcgetattr(port.Descriptor(), &line);
    EXPECT_EQ(cfgetospeed(&line), B9600);
    EXPECT_EQ(port.SetPortOptions(kBaud115200, true, kDataBits8, kParityNone, kStopBits2), 0);
    tcgetattr(port.Descriptor(), &line);
    EXPECT_EQ(cfgetospeed(&line), B115200);
    // A pseudo-terminal keeps speed and stop bits but forces 8 bits, no parity.
    EXPECT_TRUE(line.c_cflag & CSTOPB);
}

TEST(CCarbonXSerialPort, ModemLinesOfAPseudoTerminalReportAnError) {
    Pty pty;
    CCarbonXSerialPort port({"pty", pty.path, ""});
    EXPECT_NE(port.SetDTR(1), 0) << "closed";
    ASSERT_TRUE(port.Start());
    // 7 is neither of the levels a line can have, so a value written despite the error would show.
    UInt8 dcd = 7;
    EXPECT_NE(port.GetDCDState(&dcd), 0);
    EXPECT_EQ(dcd, 7) << "no level is made up";
    EXPECT_NE(port.SetRTS(1), 0);
}

namespace {

// A device tree: a remote receiver behind a USB adapter, a touch-board
// adapter, and (when asked) one of the digitizers.
class PortListTree : public ::testing::Test {
protected:
    // The process id keeps test programs running side by side out of each other's tree.
    std::filesystem::path root = std::filesystem::temp_directory_path() / ("corvane-ports-" + std::to_string(getpid()));

    void SetUp() override {
        // Clears what an aborted run with the same process id may have left; creating a symlink
        // that already exists would throw.
        std::filesystem::remove_all(root);
        Adapter("1-1", "ttyUSB0", "1b79", "0011", "Veltramark Remote Receiver", "usb-Veltramark_Receiver_7-if00-port0");
        // Without a by-id name, this adapter can be listed only under its tty name.
        Adapter("1-2", "ttyUSB1", "1b79", "0017", "Board Adapter", "");
        CCarbonXSerialPort::SetDeviceSource(TtyDeviceSource::MakeTreeSource(root.string()));
    }
    void TearDown() override {
        // Both settings outlive the fixture object, so they are put back even for tests that set
        // no extra paths. Otherwise later tests would look into a folder that is deleted just
        // below.
        CCarbonXSerialPort::SetDeviceSource(nullptr);
        CCarbonXSerialPort::SetExtraPortPaths({});
        std::filesystem::remove_all(root);
    }
    // Lays out one adapter as sysfs does. For 1-1 the node is
    // sys/devices/usb1/1-1/1-1:1.0/ttyUSB0/tty/ttyUSB0, and its device link points two levels up,
    // to 1-1:1.0/ttyUSB0. Climbing from there reaches 1-1, where the id files are.
    void Adapter(const std::string& usb, const std::string& tty, const std::string& vendor, const std::string& product,
                 const std::string& name, const std::string& byId) {
        namespace fs = std::filesystem;
        const fs::path device = root / "sys/devices/usb1" / usb;
        const fs::path node = device / (usb + ":1.0") / tty / "tty" / tty;
        fs::create_directories(node);
        std::ofstream(device / "idVendor") << vendor << "\n";
        std::ofstream(device / "idProduct") << product << "\n";
        std::ofstream(device / "product") << name << "\n";
        fs::create_directory_symlink(node.parent_path().parent_path(), node / "device");
        fs::create_directories(root / "sys/class/tty");
        fs::create_directory_symlink(node, root / "sys/class/tty" / tty);
        fs::create_directories(root / "sys/bus/usb/devices");
        fs::create_directory_symlink(device, root / "sys/bus/usb/devices" / usb);
        if (!byId.empty()) {
            fs::create_directories(root / "dev/serial/by-id");
            // The relative target leads from dev/serial/by-id to dev/ttyUSB0, which the tree
            // doesn't create, so the tty name has to come from the link itself.
            fs::create_symlink("../../" + tty, root / "dev/serial/by-id" / byId);
        }
    }
    // The digitizer gets no tty node, so it can be found only among the USB devices and never adds
    // a port of its own. SetUp must have run first, because Adapter creates the folder that holds
    // this link.
    void PlugDigitizer() {
        namespace fs = std::filesystem;
        const fs::path device = root / "sys/devices/usb1/1-3";
        fs::create_directories(device);
        std::ofstream(device / "idVendor") << "08ca\n";
        std::ofstream(device / "idProduct") << "0010\n";
        fs::create_directory_symlink(device, root / "sys/bus/usb/devices/1-3");
    }
};

}  // namespace

TEST_F(PortListTree, ListsTheReceiverOnlyWhileADigitizerIsAttached) {
    std::vector<CCarbonSerialPort_portNameT> list;
    CCarbonXSerialPort::GetPortList(list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], (CCarbonSerialPort_portNameT{"ttyUSB1", "/dev/ttyUSB1", ""}));

    PlugDigitizer();
    // Emptied so that the count of 2 comes from the second call alone.
    list.clear();
    CCarbonXSerialPort::GetPortList(list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], (CCarbonSerialPort_portNameT{"usb-Veltramark_Receiver_7-if00-port0",
                                                    "/dev/serial/by-id/usb-Veltramark_Receiver_7-if00-port0", ""}))
        << "the stable by-id name comes first where there is one";
}

TEST_F(PortListTree, AddsTheExtraPortsThatExist) {
    Pty pty;
    CCarbonXSerialPort::SetExtraPortPaths({pty.path, "/dev/pts/none-such"});
    std::vector<CPort*> ports;
    CCarbonXSerialPortAllocator().GetPorts(ports);
    ASSERT_EQ(ports.size(), 2u);
    // Extra ports follow those found in the tree: ttyUSB1 is first, the pseudo-terminal second,
    // and the path that doesn't exist is left out.
    EXPECT_EQ(ports[1]->GetPortName().GetString(), pty.path);
    EXPECT_TRUE(ports[1]->Start()) << "an extra port opens like any other";
    // The allocator hands over ownership, so the caller stops and deletes each port.
    for (CPort* port : ports) {
        port->Stop();
        delete port;
    }
}

TEST_F(PortListTree, FindsTheUsbIdentityBehindAPortName) {
    SInt16 vendor = 0, product = 0;
    ASSERT_TRUE(CCarbonXSerialPort::LookupUsbIdForPortName("ttyUSB1", &vendor, &product));
    // The id files hold hex text: 1b79 is 4096 + 2816 + 112 + 9 = 7033, and 0017 is 16 + 7 = 23.
    EXPECT_EQ(vendor, 7033);
    EXPECT_EQ(product, 23);
    EXPECT_EQ(CreateUSBProductNameForPortName("usb-Veltramark_Receiver_7-if00-port0"), "Veltramark Remote Receiver");
    EXPECT_FALSE(LookupUsbIdForPortName("ttyS0", &vendor, &product));
    EXPECT_EQ(CreateUSBProductNameForPortName(nullptr), "");
    EXPECT_FALSE(CarbonXIsTabletConnected());
    PlugDigitizer();
    EXPECT_TRUE(CarbonXIsTabletConnected());
}
