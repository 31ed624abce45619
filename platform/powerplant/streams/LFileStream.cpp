#include "LFileStream.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <utility>

#include "FileManager.h"
#include "RegularFile.h"

namespace {

using FileKey = std::pair<unsigned long, unsigned long>;  // device, inode

// Files this process holds locked for writing against other processes, with
// the number of its streams open for writing on each. The lock sits on a
// descriptor of the table's own, so it lasts until the last of those streams
// closes, whichever closes first. (An flock belongs to an open file: closing
// the stream that took it would drop it while the others still write.) The
// held descriptor also keeps the inode from being reused under its key.
class WriteLocks {
public:
    WriteLocks() = default;
    WriteLocks(const WriteLocks&) = delete;
    WriteLocks& operator=(const WriteLocks&) = delete;

    // For a stream that opened inFD for writing; false when another process holds the file.
    bool Acquire(int inFD, const FileKey& inKey) {
        std::lock_guard lock(mMutex);
        if (auto it = mFiles.find(inKey); it != mFiles.end()) {
            ++it->second.streams;
            return true;
        }
        UniqueFd lockFD(::fcntl(inFD, F_DUPFD_CLOEXEC, 0));
        if (!lockFD.IsOpen() || ::flock(lockFD.Get(), LOCK_EX | LOCK_NB) != 0) return false;
        mFiles.emplace(inKey, HeldFile{std::move(lockFD), 1});
        return true;
    }

    void Release(const FileKey& inKey) {
        std::lock_guard lock(mMutex);
        auto it = mFiles.find(inKey);
        if (it == mFiles.end() || --it->second.streams > 0) return;
        mFiles.erase(it);
    }

private:
    struct HeldFile {
        UniqueFd lockFD;
        int streams;
    };
    std::mutex mMutex;
    std::map<FileKey, HeldFile> mFiles;
};

// Never destroyed: a stream that outlives static destruction still finds it; the held
// descriptors close with the process.
WriteLocks& Locks() {
    static auto* table = new WriteLocks;
    return *table;
}

constexpr SInt32 kReadAheadBytes = 8192;

// Saves of other copies that may replace the file while it is being opened, one after another.
constexpr int kMostReopens = 10;

OSErr ErrorFromErrno(int error) {
    switch (error) {
        case ENOENT:
            return fnfErr;
        case ENOTDIR:
            return dirNFErr;
        case ENOMEM:
            return memFullErr;
        default:
            return ioErr;
    }
}

// Why an open for writing fails on a file that can still be read.
bool MayNotBeWritten(int error) { return error == EACCES || error == EPERM || error == EROFS; }

}  // namespace

LFileStream::LFileStream(const FSSpec& spec) : mSpec(spec) {}

LFileStream::~LFileStream() { CloseDataFork(); }

void LFileStream::SetSpecifier(const FSSpec& spec) {
    CloseDataFork();
    mSpec = spec;
}

void LFileStream::CreateNewDataFile(OSType creator, OSType fileType, SInt16 /*script*/) {
    std::string path = FileSystem::PathOf(mSpec);
    if (path.empty()) Throw_(dirNFErr);
    // Without waiting: a FIFO at the path would hold an open for writing until someone reads it.
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600));
    if (!fd.IsOpen()) Throw_(ErrorFromErrno(errno));
    FInfo info{fileType, creator};
    FSpSetFInfo(&mSpec, &info);
}

void LFileStream::CreateNewFile(OSType creator, OSType fileType, SInt16 script) {
    CreateNewDataFile(creator, fileType, script);
}

SInt16 LFileStream::OpenDataFork(SInt16 permissions) {
    if (IsOpen()) Throw_(opWrErr);
    std::string path = FileSystem::PathOf(mSpec);
    if (path.empty()) Throw_(dirNFErr);
    // Another copy's save may rename its new, locked file over the path between the open and the
    // lock here: a lock taken on the file it replaced is worth nothing, and the path is opened again.
    for (int attempt = 0;; ++attempt) {
        bool writing = permissions != fsRdPerm;
        RegularFile::SOpened file = RegularFile::Open(path, writing ? O_RDWR : O_RDONLY);
        if (!file.IsOpen() && writing && permissions == fsCurPerm && MayNotBeWritten(file.error)) {
            writing = false;
            file = RegularFile::Open(path, O_RDONLY);
        }
        if (file.notRegular) Throw_(notAFileErr);
        if (!file.IsOpen()) Throw_(ErrorFromErrno(file.error));
        Adopt(std::move(file.fd), writing);
        if (!writing || IsAt(path)) return SInt16(mFD.Get() + 1);
        CloseDataFork();
        if (attempt == kMostReopens) Throw_(opWrErr);
    }
}

bool LFileStream::IsAt(const std::string& inPath) const {
    struct stat info {};
    return ::stat(inPath.c_str(), &info) == 0 && (unsigned long)info.st_dev == mDevice &&
           (unsigned long)info.st_ino == mInode;
}

void LFileStream::OpenDescriptor(int inFD) {
    if (IsOpen()) Throw_(opWrErr);
    UniqueFd fd(::fcntl(inFD, F_DUPFD_CLOEXEC, 0));
    if (!fd.IsOpen()) Throw_(ErrorFromErrno(errno));
    Adopt(std::move(fd), true);
}

void LFileStream::Adopt(UniqueFd inFD, bool inWriting) {
    struct stat info {};
    if (::fstat(inFD.Get(), &info) != 0 || info.st_size > std::numeric_limits<SInt32>::max()) Throw_(ioErr);
    if (inWriting) {
        const FileKey key{(unsigned long)info.st_dev, (unsigned long)info.st_ino};
        if (!Locks().Acquire(inFD.Get(), key)) Throw_(opWrErr);
        mHoldsLock = true;
        mDevice = key.first;
        mInode = key.second;
    }
    mFD = std::move(inFD);
    DropReadAhead();
    mMarker = 0;
    mLength = SInt32(info.st_size);
}

void LFileStream::CloseDataFork() {
    if (!mFD.IsOpen()) return;
    mFD.Reset();
    DropReadAhead();
    if (mHoldsLock) {
        Locks().Release({mDevice, mInode});
        mHoldsLock = false;
    }
    mMarker = 0;
    mLength = 0;
}

void LFileStream::SetLength(SInt32 length) {
    if (!mFD.IsOpen()) Throw_(fnOpnErr);
    length = std::max<SInt32>(length, 0);
    DropReadAhead();
    if (::ftruncate(mFD.Get(), length) != 0) Throw_(ioErr);
    LStream::SetLength(length);
}

ExceptionCode LFileStream::PutBytes(const void* buffer, SInt32& ioCount) {
    if (!mFD.IsOpen()) {
        ioCount = 0;
        return fnOpnErr;
    }
    if (ioCount <= 0 || SInt64(mMarker) + ioCount > std::numeric_limits<SInt32>::max()) {
        bool tooFar = ioCount > 0;
        ioCount = 0;
        return tooFar ? ExceptionCode(ioErr) : ExceptionCode(noErr);
    }
    DropReadAhead();
    SInt32 done = 0;
    ExceptionCode err = noErr;
    const auto* bytes = static_cast<const char*>(buffer);
    while (done < ioCount) {
        ssize_t n = ::pwrite(mFD.Get(), bytes + done, size_t(ioCount - done), off_t(mMarker) + done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            err = errno == ENOSPC ? ExceptionCode(dskFulErr) : ExceptionCode(ioErr);
            break;
        }
        done += SInt32(n);
    }
    ioCount = done;
    mMarker += done;
    if (mMarker > mLength) mLength = mMarker;
    return err;
}

ExceptionCode LFileStream::GetBytes(void* buffer, SInt32& ioCount) {
    if (!mFD.IsOpen()) {
        ioCount = 0;
        return fnOpnErr;
    }
    ExceptionCode err = noErr;
    if (ioCount < 0) ioCount = 0;
    if (ioCount > mLength - mMarker) {
        ioCount = mLength - mMarker;
        err = eofErr;
    }
    auto* bytes = static_cast<UInt8*>(buffer);
    SInt32 done = TakeReadAhead(bytes, ioCount);
    if (done < ioCount && ioCount - done >= kReadAheadBytes) {
        SInt32 direct = 0;
        const ExceptionCode readErr = ReadAt(mMarker, bytes + done, ioCount - done, direct);
        mMarker += direct;
        done += direct;
        if (readErr != noErr) err = readErr;
    } else if (done < ioCount) {
        if (const ExceptionCode fillErr = FillReadAhead(); fillErr != noErr) err = fillErr;
        done += TakeReadAhead(bytes + done, ioCount - done);
        if (done < ioCount && err == noErr) err = eofErr;
    }
    ioCount = done;
    return err;
}

ExceptionCode LFileStream::ReadAt(SInt32 inOffset, UInt8* outBytes, SInt32 inCount, SInt32& outDone) const {
    outDone = 0;
    while (outDone < inCount) {
        const ssize_t n = ::pread(mFD.Get(), outBytes + outDone, size_t(inCount - outDone), off_t(inOffset) + outDone);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n == 0 ? ExceptionCode(eofErr) : ExceptionCode(ioErr);
        outDone += SInt32(n);
    }
    return noErr;
}

ExceptionCode LFileStream::ReadBytesAt(SInt32 inOffset, void* outBytes, SInt32 inCount) const {
    if (!mFD.IsOpen()) return fnOpnErr;
    if (inOffset < 0 || inCount < 0) return ioErr;
    SInt32 done = 0;
    return ReadAt(inOffset, static_cast<UInt8*>(outBytes), inCount, done);
}

SInt32 LFileStream::GetReadAheadCount() const {
    const SInt32 skip = mMarker - mReadAheadStart;
    return skip < 0 || skip >= mReadAheadCount ? 0 : mReadAheadCount - skip;
}

SInt32 LFileStream::TakeReadAhead(UInt8* outBytes, SInt32 inCount) {
    const SInt32 count = std::min(inCount, GetReadAheadCount());
    if (count <= 0) return 0;
    std::memcpy(outBytes, mReadAhead.get() + (mMarker - mReadAheadStart), size_t(count));
    mMarker += count;
    return count;
}

ExceptionCode LFileStream::FillReadAhead() {
    if (!mReadAhead) mReadAhead = std::make_unique<UInt8[]>(kReadAheadBytes);
    mReadAheadStart = mMarker;
    return ReadAt(mMarker, mReadAhead.get(), std::min(kReadAheadBytes, mLength - mMarker), mReadAheadCount);
}
