/*
 * Opens a pseudo-terminal pair and keeps both ends: the master for the board's traffic, and a
 * slave descriptor through which the line's state is queried. Terminal settings belong to the
 * slave device, not to one descriptor, so what the host sets through its own open of the port
 * shows up in CharactersPerSecond.
 */
#include "SimPty.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

constexpr double kDefaultBaud = 9600;

struct SpeedRate {
    speed_t speed;
    double baud;
};
constexpr SpeedRate kRates[] = {{B300, 300},      {B600, 600},       {B1200, 1200},     {B2400, 2400},
                                {B4800, 4800},    {B9600, 9600},     {B19200, 19200},   {B38400, 38400},
                                {B57600, 57600},  {B115200, 115200}, {B230400, 230400}, {B460800, 460800},
                                {B921600, 921600}};

// A hung-up line (B0) or a rate no board uses counts as the boards' own.
double BaudOf(speed_t speed) {
    // The speed_t constants are codes, not necessarily the rates themselves, so they are looked up
    // rather than converted.
    for (const SpeedRate& r : kRates)
        if (r.speed == speed) return r.baud;
    return kDefaultBaud;
}

int DataBits(tcflag_t cflag) {
    switch (cflag & CSIZE) {
        case CS5:
            return 5;
        case CS6:
            return 6;
        case CS7:
            return 7;
        default:
            return 8;
    }
}

[[noreturn]] void Fail(const char* what) { throw std::runtime_error(std::string(what) + ": " + std::strerror(errno)); }

}  // namespace

SimPty::SimPty() {
    mMaster = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (mMaster < 0) Fail("posix_openpt");
    if (grantpt(mMaster) != 0 || unlockpt(mMaster) != 0) {
        // The destructor does not run when the constructor throws, so each failure path closes the
        // master itself.
        close(mMaster);
        Fail("unlockpt");
    }
    char name[256];
    if (ptsname_r(mMaster, name, sizeof name) != 0) {
        close(mMaster);
        Fail("ptsname");
    }
    mSlavePath = name;
    mSlaveKeeper = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (mSlaveKeeper < 0) {
        close(mMaster);
        Fail("open slave");
    }
    // Raw from the start: a cooked line would echo the board's own bytes back
    // to it and turn CR into LF before the host has set its modes.
    termios modes{};
    if (tcgetattr(mSlaveKeeper, &modes) == 0) {
        cfmakeraw(&modes);
        modes.c_cflag |= CLOCAL | CREAD;
        cfsetspeed(&modes, B9600);
        tcsetattr(mSlaveKeeper, TCSANOW, &modes);
    }
}

SimPty::~SimPty() {
    if (mSlaveKeeper >= 0) close(mSlaveKeeper);
    if (mMaster >= 0) close(mMaster);
}

// What the board wrote to the master waits in the slave's input queue, so it is counted there; a
// failed query counts as nothing waiting.
int SimPty::UnreadByHost() const {
    int count = 0;
    return ioctl(mSlaveKeeper, FIONREAD, &count) == 0 ? count : 0;
}

double SimPty::CharactersPerSecond() const {
    termios modes{};
    if (tcgetattr(mSlaveKeeper, &modes) != 0) return kDefaultBaud / 10;
    // With 8 data bits, no parity and one stop bit this makes 10, so 9600 baud gives 960
    // characters a second.
    const int bits =
        1 + DataBits(modes.c_cflag) + ((modes.c_cflag & PARENB) ? 1 : 0) + ((modes.c_cflag & CSTOPB) ? 2 : 1);
    return BaudOf(cfgetospeed(&modes)) / bits;
}
