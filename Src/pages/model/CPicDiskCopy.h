// The temporary disk copy of one picture's bytes. It reads back only the file
// it wrote: the same inode, still this user's, a plain file with one link,
// the size and the checksum written. Anything else counts as "no copy".
#pragma once

#include <sys/types.h>

#include <filesystem>

#include "Handle.h"

class CPicDiskCopy {
public:
    CPicDiskCopy() = default;
    ~CPicDiskCopy();
    CPicDiskCopy(const CPicDiskCopy&) = delete;
    CPicDiskCopy& operator=(const CPicDiskCopy&) = delete;

    // Writes the bytes to a new temporary file; false (and no file) when no
    // file can be had or written. An existing copy is removed first.
    bool Write(const void* bytes, SInt32 size);

    // A new handle holding the copy's bytes; nullptr when there is no copy,
    // it cannot be read, or the file on disk is no longer the one written.
    Handle Read() const;

    // Deletes the file, when it is still the one written.
    void Remove();

    bool Exists() const { return mExists; }
    const std::filesystem::path& GetPath() const { return mPath; }

private:
    std::filesystem::path mPath;
    dev_t mDevice = 0;
    ino_t mInode = 0;
    SInt32 mSize = 0;
    UInt64 mChecksum = 0;
    bool mExists = false;
};
