/*
 * Drives one serial device through termios. Opening it asks for 9600 baud, 8 data bits, no parity
 * and one stop bit; closing it puts back the settings saved before the first change.
 * SetPortOptions turns enumerated choices into flag masks, which SetPortOptionsX merges into the
 * device's current settings. ServiceWrites drains the output buffer through DoWriteSelf.
 */
#include "CCarbonXSerialPort.h"

#include <sys/ioctl.h>

#include <cerrno>
#include <cstring>

#include "Diagnostics.h"

CCarbonXSerialPort::CCarbonXSerialPort() : CCarbonSerialPort(CString(kClassName)) {}

CCarbonXSerialPort::CCarbonXSerialPort(const CCarbonSerialPort_portNameT& names)
    : CCarbonSerialPort(CString(kClassName), names) {}

SInt32 CCarbonXSerialPort::DoOpenSelf() {
    // An empty path fails here, before the device is touched.
    if (SecondName().empty() || mDevice.Open(SecondName()) != 0) return -1;
    SetPortOptions(kBaud9600, true, kDataBits8, kParityNone, kStopBits1);
    return 0;
}

SInt32 CCarbonXSerialPort::DoCloseSelf() {
    if (!mDevice.IsOpen()) return 0;
    // The saved settings go back first, because they need the descriptor that Close gives up.
    if (mSettingsSaved) mDevice.SetAttributes(mSavedSettings);
    return mDevice.Close();
}

// A device in use shows only when opening it fails: probing it here would
// open and close a line another program (or a board) is using.
bool CCarbonXSerialPort::CanOpenSelf(bool* inUse) {
    *inUse = false;
    return true;
}

SInt32 CCarbonXSerialPort::SetPortOptions(CarbonSerialPortBaudRate baud, bool raw, CarbonSerialPortDataBits dataBits,
                                          CarbonSerialPortParity parity, CarbonSerialPortStopBits stopBits) {
    // CLOCAL ignores the modem control lines and CREAD enables the receiver; without CREAD no
    // bytes would arrive.
    tcflag_t set = CLOCAL | CREAD;
    switch (dataBits) {
        case kDataBits5:
            set |= CS5;
            break;
        case kDataBits6:
            set |= CS6;
            break;
        case kDataBits7:
            set |= CS7;
            break;
        default:
            set |= CS8;
            break;
    }
    if (parity == kParityEven)
        set |= PARENB;
    else if (parity == kParityOdd)
        set |= PARENB | PARODD;
    if (stopBits == kStopBits2) set |= CSTOPB;
    // CSIZE must be cleared before a size is set, because the sizes share one bit field: CS7
    // merged over a leftover CS8 would still read as CS8.
    const tcflag_t clear = CSIZE | CSTOPB | PARENB | PARODD;
    const tcflag_t lflagClear = ICANON | ISIG | ECHO | ECHOE | ECHONL | IEXTEN;
    // SetPortOptionsX clears the bits given here, so this complement leaves OPOST as it was and
    // clears the other output flags, ONLCR among them.
    const tcflag_t oflagClear = tcflag_t(~OPOST);
    return SetPortOptionsX(BaudRateValue(baud), raw, set, clear, lflagClear, oflagClear);
}

SInt32 CCarbonXSerialPort::SetPortOptionsX(long speed, bool raw, tcflag_t cflagSet, tcflag_t cflagClear,
                                           tcflag_t lflagClear, tcflag_t oflagClear) {
    const auto constant = SerialDevice::SpeedConstant(speed);
    if (!constant) {
        LogDiagnostic("serial port " + FirstName() + ": " + std::to_string(speed) +
                      " baud is not available on Linux; the line settings stay as they were");
        return kUnsupportedSpeedErr;
    }
    termios settings{};
    // Only the first successful read fills mSavedSettings; later calls start from the current
    // settings, so they cannot overwrite what DoCloseSelf restores.
    if (!mSettingsSaved) {
        if (mDevice.GetAttributes(mSavedSettings) != 0) return -1;
        mSettingsSaved = true;
        settings = mSavedSettings;
    } else if (mDevice.GetAttributes(settings) != 0) {
        return -1;
    }
    // When raw is false only the two speeds change; data bits, parity, stop bits and the masks are
    // ignored.
    if (raw) {
        settings.c_cflag = (settings.c_cflag & ~cflagClear) | cflagSet;
        settings.c_lflag &= ~lflagClear;
        settings.c_oflag &= ~oflagClear;
        // Board data is binary: no CR/NL translation, no XON/XOFF, no
        // stripping or marking, which Linux terminals do by default.
        settings.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
        // A read is satisfied by a single byte, with no timer between bytes.
        settings.c_cc[VMIN] = 1;
        settings.c_cc[VTIME] = 0;
    }
    cfsetispeed(&settings, *constant);
    cfsetospeed(&settings, *constant);
    return mDevice.SetAttributes(settings);
}

SInt32 CCarbonXSerialPort::SerialReset() { return mDevice.SendBreak(); }

SInt32 CCarbonXSerialPort::SetDTR(UInt8 on) {
    if (!mDevice.IsOpen()) return EBADF;
    return mDevice.SetModemLines(TIOCM_DTR, on != 0);
}

SInt32 CCarbonXSerialPort::SetRTS(UInt8 on) {
    if (!mDevice.IsOpen()) return EBADF;
    return mDevice.SetModemLines(TIOCM_RTS, on != 0);
}

SInt32 CCarbonXSerialPort::GetDCDState(UInt8* dcd) {
    if (!mDevice.IsOpen()) return EBADF;
    int bits = 0;
    const int error = mDevice.GetModemLines(bits);
    // TIOCM_CAR is the carrier detect line; after an error *dcd keeps the caller's value.
    if (error == 0) *dcd = (bits & TIOCM_CAR) ? 1 : 0;
    return error;
}

SInt32 CCarbonXSerialPort::DoReadSelf(unsigned char* buffer, unsigned long* count) {
    if (!mDevice.IsOpen()) {
        *count = 0;
        return EBADF;
    }
    const int result = mDevice.Read(buffer, *count);
    return result == -1 ? SInt32(eofErr) : result;
}

SInt32 CCarbonXSerialPort::DoReadSelf_Interrupt(unsigned char* buffer, unsigned long* count) {
    return DoReadSelf(buffer, count);
}

SInt32 CCarbonXSerialPort::DoWriteSelf(const unsigned char* bytes, unsigned long* count) {
    if (!mDevice.IsOpen()) {
        *count = 0;
        return EBADF;
    }
    return mDevice.Write(bytes, *count);
}

// Bytes a short write did not take stay at the front of the buffer for the
// next pass; a full device (EAGAIN) is not a failure, only a wait.
SInt16 CCarbonXSerialPort::ServiceWrites(LHandleStream& buffer) {
    const SInt32 length = buffer.GetLength();
    if (length == 0) return 0;
    Handle data = buffer.GetDataHandle();
    unsigned long count = unsigned(length);
    const SInt32 result = DoWriteSelf(reinterpret_cast<const unsigned char*>(*data), &count);
    if (result == EAGAIN || result == EWOULDBLOCK) return 0;
    if (result != 0) {
        // Any other error drops all waiting bytes, so they are not tried again on the next pass.
        buffer.SetLength(0);
        return SInt16(result);
    }
    // With 10 bytes waiting and 4 taken, the last 6 move to the front before the length is cut to
    // 6; cutting first would lose the tail. The regions can overlap, hence memmove.
    if (count < unsigned(length)) std::memmove(*data, *data + count, size_t(length) - count);
    buffer.SetLength(length - SInt32(count));
    buffer.SetMarker(0, streamFrom_End);
    return 0;
}
