// The safe writer where the file system cannot make a file without a name
// (NFS, some FUSE file systems): this program stands in for open(2), refusing
// O_TMPFILE as such a file system does and noting the mode of every file it
// is asked to make, so that the named new file's first mode can be checked.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <filesystem>
#include <fstream>
#include <vector>

#include "SafeFileWriter.h"
#include "TempFolder.h"

namespace {

std::vector<mode_t> gCreatedModes;

int OpenOnAFileSystemWithoutUnnamedFiles(const char* path, int flags, va_list rest) {
    const mode_t mode = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(rest, mode_t) : 0;
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    if ((flags & O_CREAT) != 0) gCreatedModes.push_back(mode);
    return int(::syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

}  // namespace

extern "C" int open(const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const int fd = OpenOnAFileSystemWithoutUnnamedFiles(path, flags, rest);
    va_end(rest);
    return fd;
}

extern "C" int open64(const char* path, int flags, ...) __attribute__((alias("open")));

// The named new file is made with the mode it ends with, never wider for a moment.
TEST(SafeFileWriterNamedCopy, IsMadeNoMoreOpenThanTheFileItReplaces) {
    TempFolder folder;
    const std::string path = folder / "prefs";
    std::ofstream(path) << "old";
    ::chmod(path.c_str(), 0600);
    for (const mode_t newFileMode : {mode_t(0666), mode_t(0600)}) {
        gCreatedModes.clear();
        SafeFileWriter writer(path, newFileMode);
        writer.Stream() << "new";
        writer.Commit();
        EXPECT_EQ(gCreatedModes, std::vector<mode_t>{0600}) << std::oct << newFileMode;
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0600u);
        EXPECT_EQ(folder.Contents("prefs"), "new");
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}
