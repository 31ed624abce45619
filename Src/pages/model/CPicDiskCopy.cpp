#include "CPicDiskCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "FileManager.h"
#include "PageServices.h"
#include "UniqueFd.h"

namespace {

// A file of ours that nobody else can reach a second way.
bool IsPrivateFile(const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1;
}

bool WriteAll(int fd, const char* bytes, size_t count) {
    while (count > 0) {
        const ssize_t n = ::write(fd, bytes, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        count -= size_t(n);
    }
    return true;
}

bool ReadAll(int fd, char* bytes, size_t count) {
    off_t offset = 0;
    while (count > 0) {
        const ssize_t n = ::pread(fd, bytes, count, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        offset += n;
        count -= size_t(n);
    }
    return true;
}

// FNV-1a: enough to tell the bytes written from anything else put in their place.
UInt64 Checksum(const char* bytes, size_t count) {
    UInt64 hash = 14695981039346656037ULL;
    for (size_t i = 0; i < count; ++i) hash = (hash ^ UInt8(bytes[i])) * 1099511628211ULL;
    return hash;
}

}  // namespace

CPicDiskCopy::~CPicDiskCopy() { Remove(); }

bool CPicDiskCopy::Write(const void* bytes, SInt32 size) {
    Remove();
    ATempFileMaker* maker = PageServices::GetTempFileMaker();
    std::filesystem::path path;
    if (maker == nullptr || size < 0 || !maker->CreateTempFile(path)) return false;
    // The folder must be ours and closed to everyone else, or a file in it could be swapped between our
    // writing and our reading.
    if (!FileSystem::IsPrivateFolder(path.parent_path().string())) return false;

    UniqueFd fd(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.IsOpen()) return false;
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !IsPrivateFile(st)) return false;
    // From here the file is ours: a failed write takes it away again.
    if (st.st_size != 0 || !WriteAll(fd.Get(), static_cast<const char*>(bytes), size_t(size))) {
        ::unlink(path.c_str());
        return false;
    }
    mPath = path;
    mDevice = st.st_dev;
    mInode = st.st_ino;
    mSize = size;
    mChecksum = Checksum(static_cast<const char*>(bytes), size_t(size));
    mExists = true;
    return true;
}

Handle CPicDiskCopy::Read() const {
    if (!mExists) return nullptr;
    UniqueFd fd(::open(mPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.IsOpen()) return nullptr;
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !IsPrivateFile(st) || st.st_dev != mDevice || st.st_ino != mInode ||
        st.st_size != off_t(mSize))
        return nullptr;
    Handle h = NewHandle(mSize);
    if (h == nullptr) return nullptr;
    if (!ReadAll(fd.Get(), *h, size_t(mSize)) || Checksum(*h, size_t(mSize)) != mChecksum) {
        DisposeHandle(h);
        return nullptr;
    }
    return h;
}

void CPicDiskCopy::Remove() {
    if (!mExists) return;
    mExists = false;
    struct stat st {};
    if (::lstat(mPath.c_str(), &st) == 0 && st.st_dev == mDevice && st.st_ino == mInode) ::unlink(mPath.c_str());
}
