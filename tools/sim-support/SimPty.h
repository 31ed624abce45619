// The pseudo-terminal the simulated board sits on: the master side is the
// board's end of the line, the slave path is what Corvane opens as its port.
#pragma once

#include <string>

class SimPty {
public:
    // Opens a new pseudo-terminal with its slave side in raw mode. Throws
    // std::runtime_error when the system has none to give.
    SimPty();
    ~SimPty();
    SimPty(const SimPty&) = delete;
    SimPty& operator=(const SimPty&) = delete;

    int MasterFd() const { return mMaster; }
    const std::string& SlavePath() const { return mSlavePath; }
    // Bytes written to the host that it has not read yet.
    int UnreadByHost() const;
    // Characters a second that the line carries at the speed and framing the
    // host set on its end (start bit, data bits, parity, stop bits).
    double CharactersPerSecond() const;

private:
    int mMaster = -1;
    // Held open so that the line survives the host closing and reopening the
    // port (the master would otherwise read EIO once the last slave closes).
    int mSlaveKeeper = -1;
    std::string mSlavePath;
};
