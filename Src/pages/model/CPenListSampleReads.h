// The samples of a document's heavy pages, read after the rest of their pages
// and several pages at once. Most of opening such a document is the first
// touch of the samples' memory (the kernel's work for each new page of it),
// and threads share that out. Each byte of the file is still read once: what
// the stream holds read ahead of a page's records is taken at once, the rest
// is read at its offset when the batch is read.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "CPenList.h"

class LStream;

class CPenListSampleReads {
public:
    // Bytes at an offset of the stream, read without moving its marker; called on several threads
    // at once while nothing else uses the stream. Answers noErr, eofErr or ioErr.
    using ReadAt = std::function<ExceptionCode(SInt32 offset, UInt8* bytes, SInt32 count)>;
    // How many bytes at the stream's marker it holds read already.
    using HeldAhead = std::function<SInt32()>;

    CPenListSampleReads(const LStream& stream, ReadAt readAt, HeldAhead heldAhead);

    // Takes the `count` records of `recordSize` bytes at the marker of `stream` (checked to hold
    // them) for the end of `list`, moving the marker past them; the list grows when they are read,
    // their coordinates clamped into a page of width x height. False, with nothing taken, for
    // another stream or records too few to be worth it.
    bool Take(LStream& stream, CPenList::PenVector& list, UInt32 count, SInt32 recordSize, SInt32 width, SInt32 height);
    // Enough records are taken to keep every thread busy: time to read them.
    bool HasBatch() const { return mPendingBytes >= kBatchBytes; }
    // Reads and decodes the records taken, and throws the first error met; a list whose records
    // could not be read is left as before its Take.
    void ReadTaken();

private:
    static constexpr std::size_t kLeastBytes = 32 * 1024;
    static constexpr std::size_t kRunBytes = 4 * 1024 * 1024;
    static constexpr std::size_t kBatchBytes = 16 * kRunBytes;

    struct SPending {
        CPenList::PenVector* list;
        std::size_t first;
        UInt32 count;
        SInt32 recordSize;
        SInt32 width;
        SInt32 height;
        std::vector<UInt8> head;  // what the stream held read ahead
        SInt32 restOffset;        // where the rest of the records lie in the stream
    };
    void Read(SPending& pending) const;

    const LStream& mStream;
    ReadAt mReadAt;
    HeldAhead mHeldAhead;
    std::vector<SPending> mPending;
    std::size_t mPendingBytes = 0;
};
