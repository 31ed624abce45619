/*
 * Reads and writes a memory block at a marker and grows the block when a write runs past its end.
 * Replacing, resizing or detaching the block also brings mLength in line with it. Reads and writes
 * report the bytes really moved through ioCount.
 */
#include "LHandleStream.h"

#include <cstring>
#include <limits>

LHandleStream::LHandleStream() : LHandleStream(nullptr) {}

LHandleStream::LHandleStream(Handle dataHandle) { SetDataHandle(dataHandle); }

LHandleStream::~LHandleStream() { DisposeHandle(mDataH); }

void LHandleStream::SetDataHandle(Handle dataHandle) {
    // Setting the block already held must not dispose of it; this only rewinds and takes the size
    // afresh.
    if (dataHandle != mDataH) DisposeHandle(mDataH);
    mDataH = dataHandle;
    mMarker = 0;
    mLength = mDataH == nullptr ? 0 : GetHandleSize(mDataH);
}

Handle LHandleStream::DetachDataHandle() {
    Handle h = mDataH;
    if (h == nullptr) h = NewHandle(0);
    mDataH = nullptr;
    mMarker = 0;
    mLength = 0;
    return h;
}

void LHandleStream::SetLength(SInt32 length) {
    length = std::max<SInt32>(length, 0);
    if (mDataH == nullptr) {
        mDataH = NewHandle(length);
        if (mDataH == nullptr) Throw_(memFullErr);
    } else {
        SetHandleSize(mDataH, length);
        if (MemError() != noErr) Throw_(MemError());
    }
    // Comes after the resize, so a failure above throws with the old length still in place.
    LStream::SetLength(length);
}

ExceptionCode LHandleStream::PutBytes(const void* buffer, SInt32& ioCount) {
    if (ioCount <= 0) {
        ioCount = 0;
        return noErr;
    }
    ExceptionCode err = noErr;
    // Summed in 64 bits, so a marker near the SInt32 limit cannot overflow before the check below.
    SInt64 end = SInt64(mMarker) + ioCount;
    if (end > mLength) {
        bool grown = false;
        if (end <= std::numeric_limits<SInt32>::max()) {
            if (mDataH == nullptr) {
                mDataH = NewHandle(SInt32(end));
                grown = mDataH != nullptr;
            } else {
                SetHandleSize(mDataH, SInt32(end));
                grown = MemError() == noErr;
            }
        }
        if (grown) {
            mLength = SInt32(end);
        } else {
            // Write what fits in the present block and report the shortfall.
            err = memFullErr;
            // With length 10, marker 8 and 5 bytes asked, 2 are written.
            ioCount = mLength - mMarker;
        }
    }
    if (ioCount > 0) std::memcpy(*mDataH + mMarker, buffer, size_t(ioCount));
    mMarker += ioCount;
    return err;
}

ExceptionCode LHandleStream::GetBytes(void* buffer, SInt32& ioCount) {
    ExceptionCode err = noErr;
    if (ioCount < 0) ioCount = 0;
    // A short read still delivers what is left, along with eofErr.
    if (ioCount > mLength - mMarker) {
        ioCount = mLength - mMarker;
        err = eofErr;
    }
    if (ioCount > 0) std::memcpy(buffer, *mDataH + mMarker, size_t(ioCount));
    mMarker += ioCount;
    return err;
}
