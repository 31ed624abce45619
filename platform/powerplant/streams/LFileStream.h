// A stream over a file's data. Built unopened on a file reference; reads and
// writes go to the marker's position. Writing never truncates: a shorter
// rewrite leaves the old tail, which the object frames ignore.
//
// A file opened for writing is locked against other running copies of the
// program (an advisory lock, recorded per file so this process may open it
// again, and held until the last of its streams on the file closes); opening
// it for writing elsewhere fails with opWrErr. A safe save keeps the refusal:
// its stream on the new file holds that file's lock before the rename puts it
// at the path, and a lock taken on a file no longer at its path is let go.
//
// Small reads are served from a block read ahead of them (a document's page
// headers are a score of small fields each, and a system call apiece was most of
// their cost); a read of a block or more goes straight into the caller's memory.
// Writing through the stream drops what was read ahead.
#pragma once

#include <memory>
#include <string>

#include "Files.h"
#include "LStream.h"
#include "UniqueFd.h"

enum : SInt16 { fsCurPerm = 0, fsRdPerm = 1, fsWrPerm = 2, fsRdWrPerm = 3 };

// What OpenDataFork throws for a path that names no regular file.
constexpr OSErr notAFileErr = -1302;

class LFileStream : public LStream {
public:
    LFileStream() = default;
    explicit LFileStream(const FSSpec& spec);
    ~LFileStream() override;

    void GetSpecifier(FSSpec& outSpec) const { outSpec = mSpec; }
    void SetSpecifier(const FSSpec& spec);

    // Both create the file when it is missing and succeed on an existing one.
    void CreateNewDataFile(OSType creator, OSType fileType, SInt16 script = 0);
    void CreateNewFile(OSType creator, OSType fileType, SInt16 script = 0);

    // Throws LException: fnfErr for a missing file, notAFileErr for what is
    // no regular file (a FIFO, a device, a folder: none is opened, nor waited
    // on), opWrErr when another copy holds it open for writing. Answers a
    // non-zero reference number.
    // fsCurPerm opens for writing where the file may be written, else for
    // reading alone (a file of another user's, an immutable one, one on a
    // read-only file system).
    SInt16 OpenDataFork(SInt16 permissions);
    // Opens the stream for writing on its own copy of inFD, an open file that
    // may have no name yet (a save's new file), locked as OpenDataFork locks.
    void OpenDescriptor(int inFD);
    void CloseDataFork();
    bool IsOpen() const { return mFD.IsOpen(); }

    void SetLength(SInt32 length) override;
    ExceptionCode PutBytes(const void* buffer, SInt32& ioCount) override;
    ExceptionCode GetBytes(void* buffer, SInt32& ioCount) override;

    // Reads inCount bytes at inOffset without moving the marker or touching what is read ahead, so
    // several threads may read at once while nothing else uses the stream. Answers noErr, eofErr
    // for bytes beyond the file's end, or ioErr.
    ExceptionCode ReadBytesAt(SInt32 inOffset, void* outBytes, SInt32 inCount) const;
    // The bytes at the marker already read ahead: a read of them makes no system call.
    SInt32 GetReadAheadCount() const;

private:
    void Adopt(UniqueFd inFD, bool inWriting);
    // True while the path names the file this stream holds locked.
    bool IsAt(const std::string& inPath) const;
    // Reads inCount bytes at inOffset into outBytes; outDone says how many came.
    ExceptionCode ReadAt(SInt32 inOffset, UInt8* outBytes, SInt32 inCount, SInt32& outDone) const;
    // Moves what the read-ahead block holds at the marker, at most inCount bytes; answers the count.
    SInt32 TakeReadAhead(UInt8* outBytes, SInt32 inCount);
    ExceptionCode FillReadAhead();
    void DropReadAhead() { mReadAheadCount = 0; }

    FSSpec mSpec;
    UniqueFd mFD;
    bool mHoldsLock = false;
    unsigned long mDevice = 0;
    unsigned long mInode = 0;
    std::unique_ptr<UInt8[]> mReadAhead;
    SInt32 mReadAheadStart = 0;
    SInt32 mReadAheadCount = 0;
};
