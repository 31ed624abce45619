/*
 * Collects bytes in a 64 KB buffer over a temporary file in the target's own folder, then renames
 * that file over the target. Commit has to come last: it flushes, syncs and closes before the
 * rename. The first error is kept in the buffer object, and Commit throws it; without a successful
 * rename the destructor deletes the temporary file.
 */
#include "CSafeOutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <streambuf>
#include <system_error>
#include <vector>

namespace {

[[noreturn]] void ThrowErrno(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

// write may take only part of the data, so the loop goes on from where it stopped; a call
// interrupted by a signal is repeated.
bool WriteAll(int fd, const char* data, std::size_t size, int& error) {
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size);
        if (done < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        data += done;
        size -= std::size_t(done);
    }
    return true;
}

}  // namespace

// Buffers writes into a file descriptor, counts the bytes for tellp and
// keeps the first error, after which it refuses every write.
class CSafeOutputFile::FileBuf : public std::streambuf {
public:
    explicit FileBuf(int fd) : mFd(fd), mBuffer(kSize) { setp(mBuffer.data(), mBuffer.data() + mBuffer.size()); }
    ~FileBuf() override { Close(); }

    int Error() const { return mError; }

    bool Flush() {
        const std::size_t pending = std::size_t(pptr() - pbase());
        if (pending == 0) return mError == 0;
        // On failure the buffer is not reset and mError stays set, so later flushes fail too.
        if (mError != 0 || !WriteAll(mFd, pbase(), pending, mError)) return false;
        mWritten += pending;
        setp(mBuffer.data(), mBuffer.data() + mBuffer.size());
        return true;
    }

    bool SyncToDisk() {
        if (!Flush()) return false;
        if (::fsync(mFd) != 0) {
            mError = errno;
            return false;
        }
        return true;
    }

    bool Close() {
        if (mFd < 0) return mError == 0;
        const int fd = mFd;
        // Cleared before close, so a second Close, such as the destructor's, cannot close a
        // descriptor number that was reused meanwhile.
        mFd = -1;
        if (::close(fd) != 0 && mError == 0) mError = errno;
        return mError == 0;
    }

protected:
    int_type overflow(int_type ch) override {
        if (!Flush()) return traits_type::eof();
        if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
        return ch;
    }

    std::streamsize xsputn(const char* data, std::streamsize count) override {
        // With 100 bytes pending, 65436 more still fit; a larger block first flushes those 100 so
        // the file keeps its order.
        if (count <= epptr() - pptr()) {
            traits_type::copy(pptr(), data, std::size_t(count));
            pbump(int(count));
            return count;
        }
        // Large blocks (image data) go straight to the file.
        if (!Flush() || !WriteAll(mFd, data, std::size_t(count), mError)) return 0;
        mWritten += std::size_t(count);
        return count;
    }

    int sync() override { return Flush() ? 0 : -1; }

    pos_type seekoff(off_type offset, std::ios_base::seekdir dir, std::ios_base::openmode which) override {
        // Only the position query behind tellp is supported; real seeks fail. With 65536 bytes
        // written and 100 pending it answers 65636.
        if (offset != 0 || dir != std::ios_base::cur || !(which & std::ios_base::out) || mError != 0) {
            return pos_type(off_type(-1));
        }
        return pos_type(off_type(mWritten + std::size_t(pptr() - pbase())));
    }

private:
    static constexpr std::size_t kSize = 64 * 1024;
    int mFd;
    int mError = 0;
    std::size_t mWritten = 0;
    std::vector<char> mBuffer;
};

CSafeOutputFile::CSafeOutputFile(const std::string& path) : mPath(path), mStream(nullptr) {
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A path ending in "/" names no file.
    if (name.empty()) ThrowErrno(EISDIR, path);

    // A replaced file keeps its permissions; a new one gets the usual ones.
    struct stat existing {};
    const bool replacing = ::stat(path.c_str(), &existing) == 0;

    static std::atomic<unsigned> sCounter{0};
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        char suffix[48];
        // The process id and an atomic counter keep names apart between processes and threads:
        // "out/x.pdf" may become "out/.x.pdf.500.0.tmp".
        std::snprintf(suffix, sizeof suffix, ".%ld.%u.tmp", long(::getpid()), sCounter++);
        mTempPath = folder + "." + name + suffix;
        fd = ::open(mTempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // A name already taken is tried again with the next counter value, 101 tries in all; any
        // other error throws at once.
        if (fd < 0 && (errno != EEXIST || attempt == 100)) ThrowErrno(errno, mTempPath);
    }
    // The mode given to open is cut by the umask, so the old file's permissions are set
    // explicitly.
    if (replacing) ::fchmod(fd, existing.st_mode & 07777);
    mBuf = std::make_unique<FileBuf>(fd);
    // The stream was built without a buffer and so starts out bad; rdbuf also clears that state.
    mStream.rdbuf(mBuf.get());
}

CSafeOutputFile::~CSafeOutputFile() {
    if (mCommitted) return;
    mBuf->Close();
    ::unlink(mTempPath.c_str());
}

std::ostream& CSafeOutputFile::Stream() { return mStream; }

void CSafeOutputFile::Commit() {
    if (!mStream.good() || !mBuf->SyncToDisk() || !mBuf->Close()) {
        // EIO stands in when the stream went bad without a system error being recorded.
        ThrowErrno(mBuf->Error() != 0 ? mBuf->Error() : EIO, mTempPath);
    }
    if (::rename(mTempPath.c_str(), mPath.c_str()) != 0) ThrowErrno(errno, mPath);
    // From here on the destructor must not delete anything, as the temporary name is gone.
    mCommitted = true;

    // Syncing the folder makes the rename itself last; some file systems
    // cannot sync a folder, and the file is complete either way.
    const auto slash = mPath.rfind('/');
    // "x.pdf" gives ".", and "/x.pdf" gives "/" instead of an empty name.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : mPath.substr(0, slash);
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}
