/*
 * Drives a serial device against a pseudo-terminal, with the test reading and writing the master
 * side as the board would. Calls answer 0 or an errno value, and transfer counts go in as a limit
 * and come back as the bytes moved. Since neither side blocks, the helpers poll with short sleeps
 * and give up after a bounded number of tries.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "SerialDevice.h"

namespace {

// A pseudo-terminal pair: the test plays the board on the master side.
struct Pty {
    Pty() {
        char name[256];
        int slave = -1;
        if (openpty(&masterFd, &slave, name, nullptr, nullptr) != 0) throw std::runtime_error("openpty");
        close(slave);  // the device under test opens it by path
        path = name;
        // Without O_NONBLOCK, Drain would hang in read once the bytes run out.
        fcntl(masterFd, F_SETFL, fcntl(masterFd, F_GETFL) | O_NONBLOCK);
    }
    // A test that closes the master itself sets it to -1, so that the same number is not closed
    // twice.
    ~Pty() {
        if (masterFd >= 0) close(masterFd);
    }
    // Polls up to 200 times, a millisecond apart, until something has come and the next read finds
    // nothing more; an empty string means that nothing arrived.
    std::string Drain() {
        std::string got;
        char buffer[256];
        for (int tries = 0; tries < 200; ++tries) {
            ssize_t n = read(masterFd, buffer, sizeof buffer);
            if (n > 0)
                got.append(buffer, size_t(n));
            else if (!got.empty())
                break;
            else
                usleep(1000);
        }
        return got;
    }
    int masterFd = -1;
    std::string path;
};

std::string ReadSome(SerialDevice& device) {
    char buffer[64];
    for (int tries = 0; tries < 500; ++tries) {
        // Set anew on each try, because a failed Read leaves 0 in it, which would be the buffer
        // size for the next one.
        unsigned long count = sizeof buffer;
        if (device.Read(buffer, count) == 0) return std::string(buffer, count);
        usleep(1000);
    }
    return {};
}

}  // namespace

TEST(SerialDevice, ReadsAndWritesWithoutEverBlocking) {
    Pty pty;
    SerialDevice device;
    ASSERT_EQ(device.Open(pty.path), 0);
    EXPECT_GE(device.Descriptor(), 0);
    EXPECT_TRUE(fcntl(device.Descriptor(), F_GETFL) & O_NONBLOCK);
    termios settings{};
    ASSERT_EQ(device.GetAttributes(settings), 0);
    cfmakeraw(&settings);  // a fresh pseudo-terminal is canonical and echoes
    // In canonical mode the "PD" below would be held back until a newline, and echo would send it
    // back to the master.
    ASSERT_EQ(device.SetAttributes(settings), 0);

    char buffer[16];
    unsigned long count = sizeof buffer;
    EXPECT_EQ(device.Read(buffer, count), EAGAIN) << "nothing waiting must not block or read";
    EXPECT_EQ(count, 0u);

    ASSERT_EQ(write(pty.masterFd, "PD", 2), 2);
    EXPECT_EQ(ReadSome(device), "PD");

    unsigned long put = 3;
    ASSERT_EQ(device.Write("GP5", put), 0);
    EXPECT_EQ(put, 3u);
    EXPECT_EQ(pty.Drain(), "GP5");
}

TEST(SerialDevice, RefusesASecondOpenWhileTheFirstHoldsTheDevice) {
    Pty pty;
    SerialDevice first, second;
    ASSERT_EQ(first.Open(pty.path), 0);
    const int refused = second.Open(pty.path);
    EXPECT_TRUE(SerialDevice::MeansInUse(refused)) << "errno " << refused;
    EXPECT_FALSE(second.IsOpen());
    EXPECT_EQ(first.Close(), 0);
    EXPECT_EQ(second.Open(pty.path), 0) << "closing must release the device";
}

TEST(SerialDevice, ReportsWhatFailsInsteadOfPretending) {
    SerialDevice device;
    EXPECT_EQ(device.Open("/nonexistent/ttyUSB9"), ENOENT);
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(device.Close(), 0);

    Pty pty;
    ASSERT_EQ(device.Open(pty.path), 0);
    int bits = -1;
    // Pseudo-terminals have no modem lines: an error, never a made-up level.
    EXPECT_NE(device.GetModemLines(bits), 0);
    EXPECT_NE(device.SetModemLines(TIOCM_DTR, true), 0);

    // Closing the only master descriptor hangs up the line under the open device.
    close(pty.masterFd);
    pty.masterFd = -1;
    char buffer[8];
    unsigned long count = sizeof buffer;
    EXPECT_NE(device.Read(buffer, count), 0) << "a hung-up line reads as an error";
    EXPECT_EQ(count, 0u);
}

TEST(SerialDevice, KnowsWhichBoardSpeedsLinuxHasConstantsFor) {
    struct Case {
        long baud;
        std::optional<speed_t> constant;
    };
    // The empty entries are speeds without a termios constant. 0 is among them although B0 exists,
    // since B0 means hang up and is not a speed.
    const Case cases[] = {{1200, B1200},   {1800, B1800}, {2400, B2400},     {4800, B4800},     {7200, {}},
                          {9600, B9600},   {14400, {}},   {19200, B19200},   {28800, {}},       {38400, B38400},
                          {57600, B57600}, {76800, {}},   {115200, B115200}, {230400, B230400}, {0, {}}};
    for (const auto& c : cases) EXPECT_EQ(SerialDevice::SpeedConstant(c.baud), c.constant) << c.baud;
}
