// A stream over a memory block (Handle) that the stream owns. The block's
// size is the stream's length; it can be handed over to the caller
// (DetachDataHandle) or replaced by a received block (SetDataHandle).
#pragma once

#include "Handle.h"
#include "LStream.h"

class LHandleStream : public LStream {
public:
    LHandleStream();
    // Adopts the block (nullptr starts empty); the marker starts at 0.
    explicit LHandleStream(Handle dataHandle);
    ~LHandleStream() override;

    void SetLength(SInt32 length) override;
    ExceptionCode PutBytes(const void* buffer, SInt32& ioCount) override;
    ExceptionCode GetBytes(void* buffer, SInt32& ioCount) override;

    Handle GetDataHandle() const { return mDataH; }
    // Disposes of the present block and adopts this one.
    void SetDataHandle(Handle dataHandle);
    // Gives the block to the caller; the stream goes on with an empty one.
    Handle DetachDataHandle();

private:
    Handle mDataH = nullptr;
};
