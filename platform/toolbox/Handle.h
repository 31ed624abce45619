// Relocatable memory blocks as the system's code uses them: a Handle is a
// master pointer to a sized block with lock and purge bits. Blocks are never
// purged behind the caller's back; tests purge explicitly to exercise the
// "purged but still allocated" state (*h == nullptr).
#pragma once

#include "ToolboxTypes.h"

using Ptr = char*;
using Handle = char**;

// HGetState bits, as callers save and restore them around a lock.
constexpr SInt8 kHandleLockedBit = SInt8(0x80);
constexpr SInt8 kHandlePurgeableBit = 0x40;

// nullptr when the block cannot be allocated (or the size is negative);
// MemError() then answers memFullErr.
Handle NewHandle(SInt32 size);
Handle NewHandleClear(SInt32 size);
void DisposeHandle(Handle h);

// 0 for a purged block and for nullptr.
SInt32 GetHandleSize(Handle h);
// Keeps the leading bytes; new bytes are zero. A purged block is reallocated.
// On failure the block is unchanged and MemError() tells why.
void SetHandleSize(Handle h, SInt32 newSize);

void HLock(Handle h);
void HUnlock(Handle h);
void HPurge(Handle h);
void HNoPurge(Handle h);
SInt8 HGetState(Handle h);
void HSetState(Handle h, SInt8 state);

// Frees the bytes but keeps the master pointer: *h becomes nullptr.
void EmptyHandle(Handle h);
// Replaces *ioHandle with a new handle holding a copy of its bytes.
OSErr HandToHand(Handle* ioHandle);
// Copies bytes into a new handle.
OSErr PtrToHand(const void* src, Handle* outHandle, SInt32 size);

// Result of the last memory call on this thread.
OSErr MemError();

// Purges the block when it is unlocked and purgeable, as the memory manager
// could have done; answers whether it did.
bool PurgeHandleIfAllowed(Handle h);

Ptr NewPtr(SInt32 size);
Ptr NewPtrClear(SInt32 size);
void DisposePtr(Ptr p);

// Owns a handle for one scope.
class StHandleBlock {
public:
    explicit StHandleBlock(SInt32 size) : mHandle(NewHandle(size)) {}
    explicit StHandleBlock(Handle adopted) : mHandle(adopted) {}
    ~StHandleBlock() { DisposeHandle(mHandle); }
    StHandleBlock(const StHandleBlock&) = delete;
    StHandleBlock& operator=(const StHandleBlock&) = delete;

    Handle Get() const { return mHandle; }
    Handle Release() {
        Handle h = mHandle;
        mHandle = nullptr;
        return h;
    }

private:
    Handle mHandle;
};
