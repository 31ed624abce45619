// Files named from outside the program (a lesson, a picture to import, the
// preferences, the Defaults file, a recovered copy) are read only when they are
// regular files. Opening a FIFO for reading waits for a writer, and a device may
// never end: either would freeze the program, and neither holds what a reader
// here looks for.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>

#include "UniqueFd.h"

namespace RegularFile {

struct SOpened {
    UniqueFd fd;              // open on a regular file, or unopened
    int error = 0;            // the open's errno, when it failed
    bool notRegular = false;  // the path names a FIFO, a device, a socket or a folder
    struct stat info {};      // of the file opened, or of the one refused as no regular file
    bool IsOpen() const { return fd.IsOpen(); }
};

// Opens inPath with inFlags (the access mode, and O_NOFOLLOW where a link at the path is not to be
// followed; never O_CREAT), without waiting on it and without taking it as the controlling terminal.
// What is no regular file is refused: one the path names before the open is not even opened.
SOpened Open(const std::string& inPath, int inFlags);

// What a file that is no regular file is, in words for a message: "a named pipe", "a folder", "a device".
std::string KindOf(const struct stat& inInfo);

// Reads up to inCount bytes at inOffset, again where a signal cut a read short; answers how many came
// (fewer only at the file's end), or -1 when a read failed.
ssize_t ReadAt(int inFD, off_t inOffset, void* outBytes, std::size_t inCount);

}  // namespace RegularFile
