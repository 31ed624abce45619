#include "SafeFileWriter.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <streambuf>
#include <string_view>
#include <system_error>
#include <vector>

#include "ProductIdentity.h"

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

// What marks a new file's name as a save's of this program: ".<name>" + marker + "<pid>-<n>".
std::string Marker() { return "." + ProductIdentity::Get().mKey + "-save-"; }

std::string NewFileName(const std::string& inPath) {
    static std::atomic<unsigned> sCounter{0};
    return FolderOf(inPath) + "/." + NameOf(inPath).substr(0, kMostNameBytes) + Marker() + std::to_string(::getpid()) +
           "-" + std::to_string(sCounter++);
}

// The process whose save named a file so, or 0 for a name of no save of ours.
pid_t SaverOf(const std::string& inName) {
    const std::string marker = Marker();
    const auto at = inName.rfind(marker);
    if (inName.empty() || inName[0] != '.' || at == std::string::npos || at == 0) return 0;
    const std::string rest = inName.substr(at + marker.size());
    const auto dash = rest.find('-');
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (dash == 0 || dash == std::string::npos || dash > 9 || dash + 1 == rest.size() ||
        !std::all_of(rest.begin(), rest.begin() + long(dash), digit) ||
        !std::all_of(rest.begin() + long(dash) + 1, rest.end(), digit)) {
        return 0;
    }
    return pid_t(std::stol(rest.substr(0, dash)));
}

bool ProcessIsGone(pid_t inPid) { return ::kill(inPid, 0) != 0 && errno == ESRCH; }

}  // namespace

// Buffers writes into the descriptor, counts the bytes for tellp and keeps
// the first error, after which it refuses every write.
class SafeFileWriter::FileBuf : public std::streambuf {
public:
    explicit FileBuf(int inFD) : mFD(inFD), mBuffer(kSize) { setp(mBuffer.data(), mBuffer.data() + mBuffer.size()); }

    int Error() const { return mError; }
    // Every byte taken so far, written or still in the buffer.
    std::size_t Total() const { return mWritten + std::size_t(pptr() - pbase()); }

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
        return pos_type(off_type(Total()));
    }

private:
    static constexpr std::size_t kSize = 64 * 1024;
    int mFD;
    int mError = 0;
    std::size_t mWritten = 0;
    std::vector<char> mBuffer;
};

SafeFileWriter::SafeFileWriter(const std::string& inPath, mode_t inNewFileMode)
    : mPath(inPath), mNewFileMode(inNewFileMode), mStream(nullptr) {
    if (NameOf(inPath).empty()) ThrowErrno(EISDIR, inPath);
    mFD.Reset(::open(FolderOf(inPath).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, inNewFileMode));
    if (!mFD.IsOpen()) OpenNamed();
    // The lock tells RemoveAbandoned that a live save owns the file once it has a name.
    ::flock(mFD.Get(), LOCK_EX);
    TakeOverAttributes();
}

SafeFileWriter::~SafeFileWriter() {
    if (!mCommitted) Discard();
}

void SafeFileWriter::OpenNamed() {
    for (int attempt = 0;; ++attempt) {
        mTempPath = NewFileName(mPath);
        mFD.Reset(::open(mTempPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mNewFileMode));
        if (mFD.IsOpen()) return;
        const int error = errno;
        mTempPath.clear();
        if (error != EEXIST || attempt == 100) ThrowErrno(error, mPath);
    }
}

// A replaced file's permissions and attributes; a new one keeps the mode it was made with.
void SafeFileWriter::TakeOverAttributes() {
    struct stat replaced {};
    if (::stat(mPath.c_str(), &replaced) != 0) return;
    ::fchmod(mFD.Get(), replaced.st_mode & 07777);
    CopyUserAttributes(mPath, mFD.Get());
}

void SafeFileWriter::GiveName() {
    const std::string viaProc = "/proc/self/fd/" + std::to_string(mFD.Get());
    for (int attempt = 0; attempt <= 100; ++attempt) {
        mTempPath = NewFileName(mPath);
        // Linking the descriptor itself takes a privilege; its /proc name does not, where /proc is there.
        if (::linkat(mFD.Get(), "", AT_FDCWD, mTempPath.c_str(), AT_EMPTY_PATH) == 0 ||
            ::linkat(AT_FDCWD, viaProc.c_str(), AT_FDCWD, mTempPath.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            return;
        }
        if (errno != EEXIST) break;
    }
    mTempPath.clear();
    CopyToNamed();
}

// Where the unnamed file cannot be linked, its bytes go to a named one.
void SafeFileWriter::CopyToNamed() {
    UniqueFd unnamed = std::move(mFD);
    OpenNamed();
    ::flock(mFD.Get(), LOCK_EX);
    TakeOverAttributes();
    std::vector<char> buffer(64 * 1024);
    int error = 0;
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(unnamed.Get(), buffer.data(), buffer.size(), at);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) ThrowErrno(errno, mPath);
        if (got == 0) break;
        if (!WriteAll(mFD.Get(), buffer.data(), std::size_t(got), error)) ThrowErrno(error, mTempPath);
        at += got;
    }
    if (::fsync(mFD.Get()) != 0) ThrowErrno(errno, mTempPath);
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

void SafeFileWriter::Sync() {
    if (mCommitted || !mFD.IsOpen()) ThrowErrno(EBADF, mPath);
    if (mBuf != nullptr && (!mStream.good() || !mBuf->Flush())) {
        ThrowErrno(mBuf->Error() != 0 ? mBuf->Error() : EIO, mPath);
    }
    if (::fsync(mFD.Get()) != 0) ThrowErrno(errno, mPath);
    mSynced = true;
    mSyncedBytes = mBuf != nullptr ? mBuf->Total() : 0;
}

void SafeFileWriter::Commit(FolderSync inFolderSync) {
    // Each sync costs a flush of the disk's cache, even with nothing new to write.
    if (!mSynced || (mBuf != nullptr && mBuf->Total() != mSyncedBytes)) Sync();
    if (mTempPath.empty()) GiveName();
    if (::rename(mTempPath.c_str(), mPath.c_str()) != 0) ThrowErrno(errno, mPath);
    mCommitted = true;
    // Contents and name are on the disk: a failing close can no longer lose either.
    mFD.Reset();
    if (inFolderSync == FolderSync::kNow) SyncFolder(FolderOf(mPath));
}

void SafeFileWriter::SyncFolder(const std::string& inFolder) {
    // Some file systems cannot sync a folder; the files are complete either way.
    UniqueFd folder(::open(inFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.IsOpen()) ::fsync(folder.Get());
}

void SafeFileWriter::RemoveAbandoned(const std::string& inFolder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::directory_iterator it(inFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string path = it->path().string();
        const pid_t saver = SaverOf(it->path().filename().string());
        if (saver == 0 || !ProcessIsGone(saver)) continue;
        // A process of another name space may still own it: its lock says so.
        UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat info {};
        if (!fd.IsOpen() || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid()) {
            continue;
        }
        if (::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0) ::unlink(path.c_str());
    }
}
