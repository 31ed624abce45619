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

[[noreturn]] void Fail(const char* what) { throw std::runtime_error(std::string(what) + ": " + std::strerror(errno)); }

}  // namespace

SimPty::SimPty() {
    mMaster = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (mMaster < 0) Fail("posix_openpt");
    if (grantpt(mMaster) != 0 || unlockpt(mMaster) != 0) {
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

int SimPty::UnreadByHost() const {
    int count = 0;
    return ioctl(mSlaveKeeper, FIONREAD, &count) == 0 ? count : 0;
}
