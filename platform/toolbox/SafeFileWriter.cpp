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
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <streambuf>
#include <string_view>
#include <system_error>
#include <vector>

#include "Crc64.h"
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

// Hands inFrom's bytes, from its start, to inTake a block at a time with the offset it starts at; counts them
// in outSize. False, with the failing call's error, when a read fails or inTake answers false (its error set).
template <class Take>
bool ReadBlocks(int inFrom, off_t& outSize, int& outError, Take&& inTake) {
    std::vector<char> buffer(64 * 1024);
    outSize = 0;
    for (;;) {
        const ssize_t got = ::pread(inFrom, buffer.data(), buffer.size(), outSize);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            outError = errno;
            return false;
        }
        if (got == 0) return true;
        if (!inTake(buffer.data(), std::size_t(got), outSize)) return false;
        outSize += got;
    }
}

// Copies inFrom's bytes from its start to inTo's start; the error is the failing call's.
bool CopyBytes(int inFrom, int inTo, off_t& outSize, int& outError) {
    return ReadBlocks(inFrom, outSize, outError, [&](const char* inData, std::size_t inCount, off_t inAt) {
        for (std::size_t done = 0; done < inCount;) {
            const ssize_t put = ::pwrite(inTo, inData + done, inCount - done, inAt + off_t(done));
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) {
                outError = errno;
                return false;
            }
            done += std::size_t(put);
        }
        return true;
    });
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

// Following links here sidesteps the kernel's guard on shared folders, so the
// guard is kept here as the kernel keeps it: in a sticky folder anyone may
// write to (a class folder, /tmp), a link is followed only for its owner or
// the folder's. Another user's link there would make the save replace, or
// create, whatever file of ours it names.
void RefuseOthersLinkInSharedFolder(const std::string& inLink, const struct stat& inLinkInfo) {
    struct stat folder {};
    if (::stat(FolderOf(inLink).c_str(), &folder) != 0) ThrowErrno(errno, inLink);
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    if (shared && inLinkInfo.st_uid != ::geteuid() && inLinkInfo.st_uid != folder.st_uid) {
        ThrowErrno(EACCES, inLink + " is another user's link in a shared folder; it is not followed");
    }
}

// A symbolic link at the path stands for the file it names: a save goes there
// and the link stays. A link to nothing names the file the save makes.
std::string FollowLinks(const std::string& inPath) {
    constexpr int kMostLinks = 40;  // as the kernel allows in one path
    std::string path = inPath;
    for (int hops = 0;; ++hops) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        if (hops == kMostLinks) ThrowErrno(ELOOP, inPath);
        RefuseOthersLinkInSharedFolder(path, info);
        std::vector<char> target(std::size_t(info.st_size > 0 ? info.st_size : 255) + 1);
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) ThrowErrno(errno, inPath);
        if (std::size_t(length) == target.size()) ThrowErrno(ENAMETOOLONG, inPath);
        const std::string named(target.data(), std::size_t(length));
        path = named.starts_with('/') ? named : FolderOf(path) + "/" + named;
    }
}

// The replaced file's access list, which carries its own permissions for
// named users and groups; none to copy and no support for lists are no error.
void CopyAccessList(const std::string& inFrom, int inToFD) {
    static constexpr const char* kAccessList = "system.posix_acl_access";
    const ssize_t length = ::getxattr(inFrom.c_str(), kAccessList, nullptr, 0);
    if (length <= 0) return;
    std::vector<char> value(static_cast<std::size_t>(length));
    if (::getxattr(inFrom.c_str(), kAccessList, value.data(), value.size()) != length) return;
    ::fsetxattr(inToFD, kAccessList, value.data(), value.size(), 0);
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

// Where the old contents of a file written in place wait until the new ones
// are whole: beside it, where a person looks after a crash, and under no name
// RemoveAbandoned takes. A name in use (someone's own backup) is left alone
// and the next number tried, up to kMostBackups.
constexpr int kMostBackups = 100;
std::string BackupName(const std::string& inPath, int inAttempt) {
    return FolderOf(inPath) + "/" + NameOf(inPath).substr(0, kMostNameBytes) + "~" +
           (inAttempt > 0 ? std::to_string(inAttempt) : std::string());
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

// The attribute that makes a copy the backup of one write in place: it names
// the file written (device and inode), so that someone's own "<name>~", or a
// backup of another file since renamed, is never taken for one; then the
// length and digest of the contents that write was to leave, so that an open
// tells a finished write from one stopped half way, whatever its structure.
std::string BackupMark() { return "user." + ProductIdentity::Get().mKey + ".in-place-backup-of"; }

std::string IdentityOf(const struct stat& inInfo) {
    return std::to_string(inInfo.st_dev) + ":" + std::to_string(inInfo.st_ino);
}

// A file's length and digest, read from its start.
struct SContents {
    off_t size = 0;
    std::uint64_t digest = 0;
    bool operator==(const SContents&) const = default;
};

bool ContentsOf(int inFD, SContents& outContents, int& outError) {
    Crc64 crc;
    const bool read =
        ReadBlocks(inFD, outContents.size, outError, [&crc](const char* inData, std::size_t inCount, off_t) {
            crc.Add(inData, inCount);
            return true;
        });
    outContents.digest = crc.Value();
    return read;
}

// Whether inFile holds the intended contents followed by inBackup's own bytes beyond them, as a write in place
// of shorter contents leaves it when stopped after its last new byte, before the old contents' tail was cut.
bool HoldsIntendedBeforeOldTail(int inFile, int inBackup, const SContents& inIntended) {
    struct stat backup {};
    if (::fstat(inBackup, &backup) != 0) return false;
    Crc64 crc;
    off_t size = 0;
    int error = 0;
    std::vector<char> old;
    const bool read = ReadBlocks(inFile, size, error, [&](const char* inData, std::size_t inCount, off_t inAt) {
        const std::size_t head = inAt >= inIntended.size ? 0 : std::min(inCount, std::size_t(inIntended.size - inAt));
        crc.Add(inData, head);
        if (head == inCount) return true;
        old.resize(inCount - head);
        const off_t tailAt = inAt + off_t(head);
        return ::pread(inBackup, old.data(), old.size(), tailAt) == ssize_t(old.size()) &&
               std::memcmp(old.data(), inData + head, old.size()) == 0;
    });
    return read && size > inIntended.size && size == backup.st_size && crc.Value() == inIntended.digest;
}

std::string MarkOf(const struct stat& inFile, const SContents& inIntended) {
    char digest[17];
    std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(inIntended.digest));
    return IdentityOf(inFile) + " " + std::to_string(inIntended.size) + " " + digest;
}

// What a backup's mark says of the contents its write was to leave; a mark
// without them (made before marks carried them) says nothing.
std::optional<SContents> IntendedIn(std::string_view inMark) {
    const auto space = inMark.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    unsigned long long size = 0, digest = 0;
    int used = 0;
    const std::string rest(inMark.substr(space + 1));
    if (std::sscanf(rest.c_str(), "%llu %16llx%n", &size, &digest, &used) != 2 || std::size_t(used) != rest.size())
        return std::nullopt;
    return SContents{off_t(size), std::uint64_t(digest)};
}

// A backup is taken only from a file this user's own save can have made: a
// regular file of the user's, with no other name, reached by its own name and
// not through a link. In a folder others may write to, anyone can put a file
// carrying the mark beside the document; restoring it would write their
// contents into it. Answers the backup open for reading, or no descriptor;
// outMark gets the mark's value.
UniqueFd OpenBackupOf(const std::string& inBackup, const struct stat& inFile, std::string* outMark = nullptr) {
    struct stat named {};
    // Looked at first without opening: opening a device or a FIFO may itself act on it.
    if (::lstat(inBackup.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return {};
    UniqueFd backup(::open(inBackup.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!backup.IsOpen() || ::fstat(backup.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
        info.st_nlink != 1) {
        return {};
    }
    constexpr std::size_t kMostMarkBytes = 128;
    std::vector<char> value(kMostMarkBytes);
    const ssize_t length = ::fgetxattr(backup.Get(), BackupMark().c_str(), value.data(), value.size());
    if (length <= 0) return {};
    const std::string_view mark(value.data(), std::size_t(length));
    if (mark.substr(0, mark.find(' ')) != IdentityOf(inFile)) return {};
    if (outMark != nullptr) *outMark = mark;
    return backup;
}

// A file written in place and its marked backup, both open, with the backup's mark; neither where either is missing.
struct SMarkedFile {
    UniqueFd file, backup;
    std::string mark;
    bool IsOpen() const { return file.IsOpen() && backup.IsOpen(); }
};

SMarkedFile OpenMarkedFile(const std::string& inPath, const std::string& inBackup, int inAccess) {
    SMarkedFile marked;
    marked.file.Reset(::open(inPath.c_str(), inAccess | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!marked.file.IsOpen() || ::fstat(marked.file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
    marked.backup = OpenBackupOf(inBackup, info, &marked.mark);
    return marked;
}

// Copies inFrom's bytes over inTo's, cuts inTo to them and syncs it.
bool CopyOver(int inFrom, int inTo, int& outError) {
    off_t size = 0;
    if (!CopyBytes(inFrom, inTo, size, outError)) return false;
    if (::ftruncate(inTo, size) == 0 && ::fsync(inTo) == 0) return true;
    outError = errno;
    return false;
}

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
    : mPath(FollowLinks(inPath)), mNewFileMode(inNewFileMode), mStream(nullptr) {
    if (NameOf(mPath).empty()) ThrowErrno(EISDIR, inPath);
    // The new file is made no more open than the one it replaces, even for the
    // moment before its permissions are taken over.
    if (struct stat replaced{}; ::stat(mPath.c_str(), &replaced) == 0) mNewFileMode = replaced.st_mode & 0777;
    mFD.Reset(::open(FolderOf(mPath).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mNewFileMode));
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

// A replaced file's owner and group (where this process may give them),
// permissions, access list and attributes; a new one keeps the mode it was
// made with. The owner goes first: a change of owner clears set-id bits.
void SafeFileWriter::TakeOverAttributes() {
    struct stat replaced {};
    if (::stat(mPath.c_str(), &replaced) != 0) return;
    if (::fchown(mFD.Get(), replaced.st_uid, replaced.st_gid) != 0) ::fchown(mFD.Get(), uid_t(-1), replaced.st_gid);
    ::fchmod(mFD.Get(), replaced.st_mode & 07777);
    CopyAccessList(mPath, mFD.Get());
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
    off_t size = 0;
    int error = 0;
    if (!CopyBytes(unnamed.Get(), mFD.Get(), size, error)) ThrowErrno(error, mTempPath);
    if (::fsync(mFD.Get()) != 0) ThrowErrno(errno, mTempPath);
}

bool SafeFileWriter::HasOtherLinks() const {
    struct stat info {};
    return ::lstat(mPath.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink > 1;
}

// In a sticky folder the kernel lets only the file's owner, the folder's and
// root rename over a file, though anyone the file's mode allows may write it.
bool SafeFileWriter::IsRenameRefused() const {
    const uid_t saver = ::geteuid();
    struct stat file {
    }, folder{};
    if (saver == 0 || ::lstat(mPath.c_str(), &file) != 0 || !S_ISREG(file.st_mode)) return false;
    if (::stat(FolderOf(mPath).c_str(), &folder) != 0) return false;
    return (folder.st_mode & S_ISVTX) != 0 && file.st_uid != saver && folder.st_uid != saver;
}

// A file with several names is one file: a rename would give this name a new
// file and leave the old contents under the others. So its old contents are
// copied aside and synced first, then the new ones are written over it; a
// crash in between leaves the copy, a failed write puts it back.
void SafeFileWriter::ReplaceInPlace() {
    UniqueFd target(::open(mPath.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (!target.IsOpen() || ::fstat(target.Get(), &info) != 0) ThrowErrno(errno, mPath);
    struct stat incoming {};
    if (::fstat(mFD.Get(), &incoming) != 0) ThrowErrno(errno, mPath);
    // Room for the new contents is claimed first, so a full disk fails the save before anything is written.
    const int claimed = ::fallocate(target.Get(), FALLOC_FL_KEEP_SIZE, 0, incoming.st_size);
    if (claimed != 0 && errno != EOPNOTSUPP && errno != ENOSYS) ThrowErrno(errno, mPath);
    SContents intended;
    if (int error = 0; !ContentsOf(mFD.Get(), intended, error)) ThrowErrno(error, mPath);
    const std::string backup = WriteBackup(target.Get(), MarkOf(info, intended));
    int error = 0;
    if (CopyOver(mFD.Get(), target.Get(), error)) {
        ::unlink(backup.c_str());
        return;
    }
    UniqueFd old(::open(backup.c_str(), O_RDONLY | O_CLOEXEC));
    int restoreError = 0;
    if (old.IsOpen() && CopyOver(old.Get(), target.Get(), restoreError)) {
        ::unlink(backup.c_str());
        ThrowErrno(error, mPath);
    }
    ThrowErrno(error, mPath + " (its previous contents are in " + backup + ")");
}

// The copy of a file about to be written in place, on the disk under its own
// name and marked as its backup: a kill or a crash before the new contents
// are whole leaves the mark for TornWriteBackup to find. The copy is made
// under a new file's hidden name and given its own only once whole, so that a
// kill while it is made leaves no half copy under a backup's name (and
// RemoveAbandoned takes the hidden one).
std::string SafeFileWriter::WriteBackup(int inTarget, const std::string& inMark) {
    std::string hidden;
    UniqueFd copy;
    for (int attempt = 0; !copy.IsOpen(); ++attempt) {
        hidden = NewFileName(mPath);
        copy.Reset(::open(hidden.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!copy.IsOpen() && (errno != EEXIST || attempt == kMostBackups)) ThrowErrno(errno, hidden);
    }
    ::flock(copy.Get(), LOCK_EX);
    off_t size = 0;
    int error = 0;
    const bool whole = CopyBytes(inTarget, copy.Get(), size, error);
    // Without attributes (some file systems) the copy is still made; only a torn write goes unnoticed.
    if (whole) ::fsetxattr(copy.Get(), BackupMark().c_str(), inMark.data(), inMark.size(), 0);
    if (!whole || ::fsync(copy.Get()) != 0) {
        if (error == 0) error = errno;
        ::unlink(hidden.c_str());
        ThrowErrno(error, mPath + "~");
    }
    for (int attempt = 0;; ++attempt) {
        const std::string backup = BackupName(mPath, attempt);
        if (::link(hidden.c_str(), backup.c_str()) == 0) {
            ::unlink(hidden.c_str());
            SyncFolder(FolderOf(mPath));
            return backup;
        }
        if (errno != EEXIST || attempt == kMostBackups) {
            error = errno;
            ::unlink(hidden.c_str());
            ThrowErrno(error, backup);
        }
    }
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
    if (HasOtherLinks() || IsRenameRefused()) {
        ReplaceInPlace();
        mCommitted = true;
        Discard();
    } else {
        if (mTempPath.empty()) GiveName();
        if (::rename(mTempPath.c_str(), mPath.c_str()) != 0) ThrowErrno(errno, mPath);
        mCommitted = true;
        // Contents and name are on the disk: a failing close can no longer lose either.
        mFD.Reset();
    }
    if (inFolderSync == FolderSync::kNow) SyncFolder(FolderOf(mPath));
}

void SafeFileWriter::SyncFolder(const std::string& inFolder) {
    // Some file systems cannot sync a folder; the files are complete either way.
    UniqueFd folder(::open(inFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.IsOpen()) ::fsync(folder.Get());
}

std::string SafeFileWriter::TornWriteBackup(const std::string& inPath) {
    struct stat file {};
    if (::stat(inPath.c_str(), &file) != 0 || !S_ISREG(file.st_mode)) return {};
    std::string path;
    try {
        path = FollowLinks(inPath);
    } catch (const std::system_error&) {
        return {};
    }
    for (int attempt = 0; attempt <= kMostBackups; ++attempt) {
        const std::string backup = BackupName(path, attempt);
        if (OpenBackupOf(backup, file).IsOpen()) return backup;
    }
    return {};
}

bool SafeFileWriter::WriteWasTorn(const std::string& inPath, const std::string& inBackup) {
    const SMarkedFile marked = OpenMarkedFile(inPath, inBackup, O_RDONLY);
    if (!marked.IsOpen()) return false;
    SContents now, before;
    int error = 0;
    // What cannot be read is no proof of a finished write: the person chooses.
    if (!ContentsOf(marked.file.Get(), now, error)) return true;
    if (now == IntendedIn(marked.mark)) return false;
    // Stopped before a byte was written over them, the old contents are whole too.
    return !ContentsOf(marked.backup.Get(), before, error) || now != before;
}

bool SafeFileWriter::CutStoppedWrite(const std::string& inPath, const std::string& inBackup) {
    const SMarkedFile marked = OpenMarkedFile(inPath, inBackup, O_RDWR);
    if (!marked.IsOpen()) return false;
    const std::optional<SContents> intended = IntendedIn(marked.mark);
    if (!intended || !HoldsIntendedBeforeOldTail(marked.file.Get(), marked.backup.Get(), *intended)) return false;
    return ::ftruncate(marked.file.Get(), intended->size) == 0 && ::fsync(marked.file.Get()) == 0;
}

void SafeFileWriter::RestoreBackup(const std::string& inPath, const std::string& inBackup) {
    UniqueFd target(::open(inPath.c_str(), O_RDWR | O_CLOEXEC));
    struct stat file {};
    if (!target.IsOpen() || ::fstat(target.Get(), &file) != 0) ThrowErrno(errno, inPath);
    // Looked at again as it is opened: what TornWriteBackup found may have been swapped since.
    UniqueFd old = OpenBackupOf(inBackup, file);
    if (!old.IsOpen()) ThrowErrno(EPERM, inBackup + " is no backup of " + inPath);
    // Stopped again half way, the copy still carries its mark and is offered again.
    if (int error = 0; !CopyOver(old.Get(), target.Get(), error)) ThrowErrno(error, inPath);
    if (::unlink(inBackup.c_str()) != 0) ThrowErrno(errno, inBackup);
    SyncFolder(FolderOf(inBackup));
}

void SafeFileWriter::KeepBackup(const std::string& inPath, const std::string& inBackup) {
    struct stat file {};
    if (::stat(inPath.c_str(), &file) != 0) ThrowErrno(errno, inPath);
    UniqueFd backup = OpenBackupOf(inBackup, file);
    if (!backup.IsOpen()) ThrowErrno(EPERM, inBackup + " is no backup of " + inPath);
    if (::fremovexattr(backup.Get(), BackupMark().c_str()) != 0 && errno != ENODATA) ThrowErrno(errno, inBackup);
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
