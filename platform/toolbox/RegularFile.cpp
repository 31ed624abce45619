#include "RegularFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace RegularFile {

namespace {

bool IsRegularOrLink(const struct stat& inInfo) { return S_ISREG(inInfo.st_mode) || S_ISLNK(inInfo.st_mode); }

}  // namespace

SOpened Open(const std::string& inPath, int inFlags) {
    SOpened opened;
    // Opening a device may act on it (a modem hangs up, a tape rewinds): what the path names already is
    // looked at first. The open itself never waits, and what it opened is looked at again.
    struct stat named {};
    const int found = (inFlags & O_NOFOLLOW) != 0 ? ::lstat(inPath.c_str(), &named) : ::stat(inPath.c_str(), &named);
    if (found == 0 && !IsRegularOrLink(named)) {
        opened.notRegular = true;
        opened.info = named;
        return opened;
    }
    opened.fd.Reset(::open(inPath.c_str(), inFlags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!opened.fd.IsOpen()) {
        opened.error = errno;
        return opened;
    }
    if (::fstat(opened.fd.Get(), &opened.info) != 0) {
        opened.error = errno;
        opened.fd.Reset();
        return opened;
    }
    if (!S_ISREG(opened.info.st_mode)) {
        opened.notRegular = true;
        opened.fd.Reset();
        return opened;
    }
    // A regular file's reads never wait; the flag goes, so that nothing later takes the file for a pipe.
    if (const int status = ::fcntl(opened.fd.Get(), F_GETFL); status >= 0)
        ::fcntl(opened.fd.Get(), F_SETFL, status & ~O_NONBLOCK);
    return opened;
}

std::string KindOf(const struct stat& inInfo) {
    if (S_ISFIFO(inInfo.st_mode)) return "a named pipe";
    if (S_ISDIR(inInfo.st_mode)) return "a folder";
    if (S_ISCHR(inInfo.st_mode) || S_ISBLK(inInfo.st_mode)) return "a device";
    if (S_ISSOCK(inInfo.st_mode)) return "a socket";
    return S_ISREG(inInfo.st_mode) ? "a regular file" : "a special file";
}

ssize_t ReadAt(int inFD, off_t inOffset, void* outBytes, std::size_t inCount) {
    auto* bytes = static_cast<char*>(outBytes);
    std::size_t done = 0;
    while (done < inCount) {
        const ssize_t n = ::pread(inFD, bytes + done, inCount - done, inOffset + off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += std::size_t(n);
    }
    return ssize_t(done);
}

}  // namespace RegularFile
