/*
 * Keeps each handle as a heap record that starts with the master pointer, so a Handle converts
 * straight back to its size, capacity and state bits. The bytes are a separate allocation:
 * SetHandleSize and EmptyHandle may move or free them, while the record, and so the Handle, keeps
 * its address until DisposeHandle. After a resize, callers must read *h again. Errors go to a
 * per-thread variable that later calls overwrite, so MemError belongs right after the call it asks
 * about.
 */
#include "Handle.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The master pointer is the first member, so a Handle (char**) points at the
// block record itself.
struct HandleBlock {
    char* data = nullptr;
    SInt32 size = 0;
    SInt32 capacity = 0;  // bytes allocated; a growing block doubles, so streams append cheaply
    bool locked = false;
    bool purgeable = false;
};
static_assert(offsetof(HandleBlock, data) == 0);

thread_local OSErr tMemError = noErr;

// Works only for a handle from NewHandle, whose address is that of a record's data field.
HandleBlock* BlockOf(Handle h) { return reinterpret_cast<HandleBlock*>(h); }

// A zero-sized block still has a non-null master pointer, as the system's
// code tests *h for "bytes present".
char* AllocateBytes(SInt32 size) { return static_cast<char*>(std::malloc(size > 0 ? size_t(size) : 1)); }

}  // namespace

Handle NewHandle(SInt32 size) {
    if (size < 0) {
        tMemError = memFullErr;
        return nullptr;
    }
    auto* block = new (std::nothrow) HandleBlock;
    if (block == nullptr) {
        tMemError = memFullErr;
        return nullptr;
    }
    block->data = AllocateBytes(size);
    if (block->data == nullptr) {
        delete block;
        tMemError = memFullErr;
        return nullptr;
    }
    block->size = size;
    block->capacity = size;
    tMemError = noErr;
    return &block->data;
}

Handle NewHandleClear(SInt32 size) {
    Handle h = NewHandle(size);
    if (h != nullptr && size > 0) std::memset(*h, 0, size_t(size));
    return h;
}

void DisposeHandle(Handle h) {
    if (h == nullptr) return;
    HandleBlock* block = BlockOf(h);
    std::free(block->data);
    delete block;
    tMemError = noErr;
}

SInt32 GetHandleSize(Handle h) {
    if (h == nullptr) {
        tMemError = nilHandleErr;
        return 0;
    }
    tMemError = noErr;
    return *h == nullptr ? 0 : BlockOf(h)->size;
}

void SetHandleSize(Handle h, SInt32 newSize) {
    if (h == nullptr) {
        tMemError = nilHandleErr;
        return;
    }
    if (newSize < 0) {
        tMemError = memFullErr;
        return;
    }
    HandleBlock* block = BlockOf(h);
    SInt32 oldSize = block->data == nullptr ? 0 : block->size;
    // Reallocates for a purged block, for growth past the capacity, or for a shrink below a
    // quarter of it. With capacity 100, size 25 keeps the allocation and 24 cuts it to 24.
    if (block->data == nullptr || newSize > block->capacity || newSize < block->capacity / 4) {
        SInt64 capacity = newSize;
        // Growing from 100 to 101 reserves 200 bytes, and to 300 reserves 300. SInt64 keeps the
        // doubling from overflowing before the cap.
        if (block->data != nullptr && newSize > block->capacity) {
            capacity = std::min<SInt64>(std::max<SInt64>(newSize, SInt64(block->capacity) * 2), 0x7FFFFFFF);
        }
        char* moved = static_cast<char*>(std::realloc(block->data, capacity > 0 ? size_t(capacity) : 1));
        // The doubled size may be too much where the exact one still fits; a failed realloc leaves
        // the old bytes valid for this second try.
        if (moved == nullptr && capacity > newSize) {
            capacity = newSize;
            moved = static_cast<char*>(std::realloc(block->data, newSize > 0 ? size_t(newSize) : 1));
        }
        if (moved != nullptr) {
            block->data = moved;
            block->capacity = SInt32(capacity);
        } else if (block->data == nullptr || newSize > block->capacity) {
            tMemError = memFullErr;
            return;
        }  // else a shrink that could not give memory back keeps the larger block
    }
    // Spare capacity may still hold bytes from before a shrink, so they are cleared even without a
    // reallocation.
    if (newSize > oldSize) std::memset(block->data + oldSize, 0, size_t(newSize - oldSize));
    block->size = newSize;
    tMemError = noErr;
}

void HLock(Handle h) {
    if (h != nullptr) BlockOf(h)->locked = true;
}

void HUnlock(Handle h) {
    if (h != nullptr) BlockOf(h)->locked = false;
}

void HPurge(Handle h) {
    if (h != nullptr) BlockOf(h)->purgeable = true;
}

void HNoPurge(Handle h) {
    if (h != nullptr) BlockOf(h)->purgeable = false;
}

SInt8 HGetState(Handle h) {
    if (h == nullptr) {
        tMemError = nilHandleErr;
        return 0;
    }
    tMemError = noErr;
    const HandleBlock* block = BlockOf(h);
    return SInt8((block->locked ? kHandleLockedBit : 0) | (block->purgeable ? kHandlePurgeableBit : 0));
}

// Sets both flags from the saved byte, so a block that was locked before a caller's own HLock
// stays locked after the restore.
void HSetState(Handle h, SInt8 state) {
    if (h == nullptr) return;
    BlockOf(h)->locked = (state & kHandleLockedBit) != 0;
    BlockOf(h)->purgeable = (state & kHandlePurgeableBit) != 0;
}

void EmptyHandle(Handle h) {
    if (h == nullptr) return;
    HandleBlock* block = BlockOf(h);
    std::free(block->data);
    // Null marks the block as purged; the lock and purge flags survive for a later SetHandleSize.
    block->data = nullptr;
    block->size = 0;
    block->capacity = 0;
    tMemError = noErr;
}

OSErr HandToHand(Handle* ioHandle) {
    if (ioHandle == nullptr || *ioHandle == nullptr || **ioHandle == nullptr) {
        tMemError = nilHandleErr;
        return nilHandleErr;
    }
    // The old handle is not disposed, so a caller that still needs to free it must keep its own
    // copy of the pointer.
    Handle source = *ioHandle;
    SInt32 size = GetHandleSize(source);
    Handle copy = NewHandle(size);
    if (copy == nullptr) return memFullErr;
    if (size > 0) std::memcpy(*copy, *source, size_t(size));
    *ioHandle = copy;
    return noErr;
}

OSErr PtrToHand(const void* src, Handle* outHandle, SInt32 size) {
    Handle h = NewHandle(size);
    if (h == nullptr) return memFullErr;
    if (size > 0) std::memcpy(*h, src, size_t(size));
    *outHandle = h;
    return noErr;
}

OSErr MemError() { return tMemError; }

bool PurgeHandleIfAllowed(Handle h) {
    if (h == nullptr || *h == nullptr) return false;
    const HandleBlock* block = BlockOf(h);
    if (block->locked || !block->purgeable) return false;
    EmptyHandle(h);
    return true;
}

Ptr NewPtr(SInt32 size) {
    if (size < 0) {
        tMemError = memFullErr;
        return nullptr;
    }
    // Size 0 still asks for one byte, so a null result here means failure only.
    Ptr p = AllocateBytes(size);
    tMemError = p == nullptr ? memFullErr : noErr;
    return p;
}

Ptr NewPtrClear(SInt32 size) {
    Ptr p = NewPtr(size);
    if (p != nullptr && size > 0) std::memset(p, 0, size_t(size));
    return p;
}

void DisposePtr(Ptr p) { std::free(p); }
