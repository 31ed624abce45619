/*
 * Wraps the system calls on one serial descriptor, turning each failure into a returned errno.
 * Open must succeed before the other calls are of use, and reads and writes do not wait, so the
 * caller handles EAGAIN and short counts.
 */
#include "SerialDevice.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>

#include <cerrno>

int SerialDevice::Open(const std::string& path) {
    Close();
    // A local owner closes the descriptor on the early returns below; mFd receives it only once
    // the lock is held, so a failed Open leaves the object closed.
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.IsOpen()) return errno;
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) return errno;
    // Advisory only and not on every kind of file; the flock above is the
    // lock every cooperating program sees.
    (void)::ioctl(fd.Get(), TIOCEXCL);
    mFd = std::move(fd);
    return 0;
}

int SerialDevice::Close() {
    if (!mFd.IsOpen()) return 0;
    (void)::ioctl(mFd.Get(), TIOCNXCL);
    return mFd.Reset() == 0 ? 0 : errno;
}

int SerialDevice::GetAttributes(termios& settings) const { return ::tcgetattr(mFd.Get(), &settings) == 0 ? 0 : errno; }

int SerialDevice::SetAttributes(const termios& settings) {
    return ::tcsetattr(mFd.Get(), TCSANOW, &settings) == 0 ? 0 : errno;
}

// Duration 0 asks for a break of a quarter to half a second.
int SerialDevice::SendBreak() { return ::tcsendbreak(mFd.Get(), 0) == 0 ? 0 : errno; }

int SerialDevice::SetModemLines(int mask, bool on) {
    return ::ioctl(mFd.Get(), on ? TIOCMBIS : TIOCMBIC, &mask) == 0 ? 0 : errno;
}

int SerialDevice::GetModemLines(int& bits) const {
    bits = 0;
    return ::ioctl(mFd.Get(), TIOCMGET, &bits) == 0 ? 0 : errno;
}

int SerialDevice::Read(void* buffer, unsigned long& count) {
    const unsigned long wanted = count;
    count = 0;
    ssize_t got;
    do got = ::read(mFd.Get(), buffer, wanted);
    while (got < 0 && errno == EINTR);
    if (got > 0) {
        count = static_cast<unsigned long>(got);
        return 0;
    }
    if (got == 0) return -1;
    return errno;
}

int SerialDevice::Write(const void* bytes, unsigned long& count) {
    const unsigned long wanted = count;
    count = 0;
    ssize_t put;
    do put = ::write(mFd.Get(), bytes, wanted);
    while (put < 0 && errno == EINTR);
    if (put < 0) return errno;
    count = static_cast<unsigned long>(put);
    return 0;
}

// The B constants are codes and not the baud number itself, hence the table.
std::optional<speed_t> SerialDevice::SpeedConstant(long baud) {
    switch (baud) {
        case 1200:
            return B1200;
        case 1800:
            return B1800;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        case 9600:
            return B9600;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        case 230400:
            return B230400;
        default:
            return std::nullopt;
    }
}

// EBUSY comes from open, EWOULDBLOCK from flock. On Linux the latter equals EAGAIN, so only Open's
// result should be tested here, not that of Read or Write.
bool SerialDevice::MeansInUse(int error) { return error == EBUSY || error == EWOULDBLOCK; }
