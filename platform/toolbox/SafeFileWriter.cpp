#include "SafeFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <streambuf>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

// Of the replaced file's name, what goes into the new file's, so that the whole stays within a name's 255 bytes.
constexpr std::size_t kMostNameBytes = 200;

[[noreturn]] void ThrowErrno(int inError, const std::string& inWhat) {
    throw std::system_error(inError, std::generic_category(), inWhat);
}

bool WriteAll(int inFD, const char* inData, std::size_t inSize, int& outError) {
    while (inSize > 0) {
        const ssize_t done = ::write(inFD, inData, inSize);
        if (done < 0) {
            if (errno == EINTR) continue;
            outError = errno;
            return false;
        }
        inData += done;
        inSize -= std::size_t(done);
    }
    return true;
}

std::string FolderOf(const std::string& inPath) {
    const auto slash = inPath.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : inPath.substr(0, slash);
}

std::string NameOf(const std::string& inPath) {
    const auto slash = inPath.rfind('/');
    return slash == std::string::npos ? inPath : inPath.substr(slash + 1);
}

// The replaced file's user attributes (its type and creator codes among them).
void CopyUserAttributes(const std::string& inFrom, int inToFD) {
    const ssize_t size = ::listxattr(inFrom.c_str(), nullptr, 0);
    if (size <= 0) return;
    std::vector<char> names(static_cast<std::size_t>(size));
    const ssize_t got = ::listxattr(inFrom.c_str(), names.data(), names.size());
    if (got <= 0) return;
    std::vector<char> value;
    for (std::size_t at = 0; at < std::size_t(got); at += std::strlen(names.data() + at) + 1) {
        const char* name = names.data() + at;
        if (!std::string_view(name).starts_with("user.")) continue;
        const ssize_t length = ::getxattr(inFrom.c_str(), name, nullptr, 0);
        if (length < 0) continue;
        value.resize(std::size_t(length));
        if (::getxattr(inFrom.c_str(), name, value.data(), value.size()) != length) continue;
        ::fsetxattr(inToFD, name, value.data(), value.size(), 0);  // no attribute support is no error
    }
}

void SyncFolder(const std::string& inFolder) {
    // Some file systems cannot sync a folder; the file is complete either way.
    UniqueFd folder(::open(inFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.IsOpen()) ::fsync(folder.Get());
}

}  // namespace

// Buffers writes into the descriptor, counts the bytes for tellp and keeps
// the first error, after which it refuses every write.
class SafeFileWriter::FileBuf : public std::streambuf {
public:
    explicit FileBuf(int inFD) : mFD(inFD), mBuffer(kSize) { setp(mBuffer.data(), mBuffer.data() + mBuffer.size()); }

    int Error() const { return mError; }

    bool Flush() {
        const std::size_t pending = std::size_t(pptr() - pbase());
        if (pending == 0) return mError == 0;
        if (mError != 0 || !WriteAll(mFD, pbase(), pending, mError)) return false;
        mWritten += pending;
        setp(mBuffer.data(), mBuffer.data() + mBuffer.size());
        return true;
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
        if (count <= epptr() - pptr()) {
            traits_type::copy(pptr(), data, std::size_t(count));
            pbump(int(count));
            return count;
        }
        // Large blocks (image data) go straight to the file.
        if (!Flush() || !WriteAll(mFD, data, std::size_t(count), mError)) return 0;
        mWritten += std::size_t(count);
        return count;
    }

    int sync() override { return Flush() ? 0 : -1; }

    pos_type seekoff(off_type offset, std::ios_base::seekdir dir, std::ios_base::openmode which) override {
        if (offset != 0 || dir != std::ios_base::cur || !(which & std::ios_base::out) || mError != 0) {
            return pos_type(off_type(-1));
        }
        return pos_type(off_type(mWritten + std::size_t(pptr() - pbase())));
    }

private:
    static constexpr std::size_t kSize = 64 * 1024;
    int mFD;
    int mError = 0;
    std::size_t mWritten = 0;
    std::vector<char> mBuffer;
};

SafeFileWriter::SafeFileWriter(const std::string& inPath, mode_t inNewFileMode) : mPath(inPath), mStream(nullptr) {
    const std::string name = NameOf(inPath);
    if (name.empty()) ThrowErrno(EISDIR, inPath);
    const std::string folder = FolderOf(inPath);

    struct stat existing {};
    const bool replacing = ::stat(inPath.c_str(), &existing) == 0;

    static std::atomic<unsigned> sCounter{0};
    for (int attempt = 0; !mFD.IsOpen(); ++attempt) {
        mTempPath = folder + "/." + name.substr(0, kMostNameBytes) + "." + std::to_string(::getpid()) + "." +
                    std::to_string(sCounter++) + ".tmp";
        mFD.Reset(::open(mTempPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, inNewFileMode));
        if (!mFD.IsOpen() && (errno != EEXIST || attempt == 100)) ThrowErrno(errno, mTempPath);
    }
    if (replacing) {
        ::fchmod(mFD.Get(), existing.st_mode & 07777);
        CopyUserAttributes(inPath, mFD.Get());
    }
}

SafeFileWriter::~SafeFileWriter() {
    if (!mCommitted) Discard();
}

void SafeFileWriter::Discard() {
    mFD.Reset();
    if (!mTempPath.empty()) ::unlink(mTempPath.c_str());
}

std::ostream& SafeFileWriter::Stream() {
    if (mBuf == nullptr) {
        mBuf = std::make_unique<FileBuf>(mFD.Get());
        mStream.rdbuf(mBuf.get());
    }
    return mStream;
}

void SafeFileWriter::Commit() {
    if (mCommitted || !mFD.IsOpen()) ThrowErrno(EBADF, mPath);
    if (mBuf != nullptr && (!mStream.good() || !mBuf->Flush())) {
        ThrowErrno(mBuf->Error() != 0 ? mBuf->Error() : EIO, mTempPath);
    }
    if (::fsync(mFD.Get()) != 0) ThrowErrno(errno, mTempPath);
    if (mFD.Reset() != 0) ThrowErrno(errno, mTempPath);
    if (::rename(mTempPath.c_str(), mPath.c_str()) != 0) ThrowErrno(errno, mPath);
    mCommitted = true;
    SyncFolder(FolderOf(mPath));
}
