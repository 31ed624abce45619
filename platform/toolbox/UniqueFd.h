// Owns one file descriptor and closes it when it goes; -1 stands for none
// (descriptor 0 is a valid descriptor).
#pragma once

#include <unistd.h>

#include <utility>

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : mFd(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& other) noexcept : mFd(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return mFd; }
    bool IsOpen() const { return mFd >= 0; }
    int Release() { return std::exchange(mFd, -1); }
    // Closes the current descriptor (if any) and takes the new one; returns
    // close's result for the old one (0 when there was none).
    int Reset(int fd = -1) {
        int result = 0;
        if (mFd >= 0) result = ::close(mFd);
        mFd = fd;
        return result;
    }

private:
    int mFd = -1;
};
