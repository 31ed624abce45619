// One serial device opened for a board: non-blocking, exclusive, termios line
// settings and modem lines. Results are 0 or an errno value, so that the port
// classes above can map them to their own codes.
#pragma once

#include <termios.h>

#include <optional>
#include <string>

#include "UniqueFd.h"

class SerialDevice {
public:
    SerialDevice() = default;
    SerialDevice(SerialDevice&&) = default;
    SerialDevice& operator=(SerialDevice&&) = default;

    // Opens the path read-write, non-blocking, without making it the
    // controlling terminal, and takes it for exclusive use: TIOCEXCL refuses
    // later opens (except by root) and a non-blocking flock refuses a second
    // user that also locks. EBUSY or EWOULDBLOCK mean another program holds it.
    int Open(const std::string& path);
    // Closes the device; returns close's errno (0 when it was not open).
    int Close();
    bool IsOpen() const { return mFd.IsOpen(); }
    int Descriptor() const { return mFd.Get(); }

    int GetAttributes(termios& settings) const;
    int SetAttributes(const termios& settings);
    int SendBreak();
    // Raises (on) or drops the lines of the TIOCM_* mask with TIOCMBIS/TIOCMBIC.
    int SetModemLines(int mask, bool on);
    int GetModemLines(int& bits) const;

    // Non-blocking read of at most count bytes: 0 with count set to what came;
    // EAGAIN with count 0 when nothing waits; -1 (end of file) with count 0 when
    // the other end has gone; else the errno with count 0. EINTR is retried.
    int Read(void* buffer, unsigned long& count);
    // Non-blocking write: 0 with count set to what the device took (maybe
    // fewer than asked); else the errno (EAGAIN: the device takes nothing now)
    // with count 0. EINTR is retried.
    int Write(const void* bytes, unsigned long& count);

    // The termios speed constant for a line speed in baud; none for speeds
    // Linux has no constant for (7200, 14400, 28800, 76800 among the board
    // speeds).
    static std::optional<speed_t> SpeedConstant(long baud);

    // True when errno value says another program holds the device.
    static bool MeansInUse(int error);

private:
    UniqueFd mFd;
};
