// One picture held once and shared by counting its owners (CPicRef). It can
// keep a private disk copy of its bytes, so that the bytes may leave memory
// and come back on demand.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "CPicDiskCopy.h"
#include "CStreamable.h"
#include "InstanceList.h"
#include "Pictures.h"

class LStream;

class CPicHandle : public CStreamable {
public:
    CPicHandle();  // no picture
    // Without `copy` the handle takes ownership of `picture`. `cache` writes the
    // disk copy at once. Throws the memory error when the copy cannot be made.
    CPicHandle(PicHandle picture, bool purgeable, bool cache, bool copy);
    ~CPicHandle() override;
    CPicHandle(const CPicHandle&) = delete;
    CPicHandle& operator=(const CPicHandle&) = delete;

    // Counting: a handle dies when its count falls to 0 or below.
    void AddRef() { ++mRefCount; }
    void Release();
    SInt32 GetRefCount() const { return mRefCount; }

    // Makes sure the bytes are in memory, reloading them from the disk copy;
    // false when there is no picture to be had.
    bool Load();
    virtual void EnsureCache(bool makePurgeable);
    void SetPurge(bool purgeable);
    virtual PicHandle FreezeHandle();
    virtual void FreezePtr(SInt32* size, void** bytes);
    virtual void UnFreeze();

    // The frame from the picture header; all 0 without a picture.
    Rect GetPicFrame();
    // Draws the picture scaled into bounds of the current port, black on white;
    // false when there is no picture.
    bool DrawPicture(const Rect& bounds);
    // A new handle (count 1, the caller's) with a private copy of the picture.
    CPicHandle* Clone();
    // The bare picture bytes, as a picture file holds them after its header.
    void StreamOutRaw(LStream& stream);

    // The picture record: a 4-byte size, then the bytes.
    static void StreamOutPict(const CStreamData& data, PicHandle picture);
    static void StreamInPict(const CStreamData& data, PicHandle& picture);

    void InitializeSelf() override;
    void StreamSelf(const CStreamData& data) override;

    // A handle exists, its bytes perhaps released.
    bool HasPicture() const { return mPicture != nullptr; }
    bool IsInMemory() const { return mPicture != nullptr && *mPicture != nullptr; }
    // A picture that can be had: in memory, or released with a disk copy to reload.
    bool HoldsPicture() const { return IsInMemory() || (mPicture != nullptr && mCached); }
    PicHandle GetPicture() const { return mPicture; }
    bool IsPurgeable() const { return mPurgeable; }
    bool IsCached() const { return mCached; }
    SInt32 GetID() const { return mID; }
    const CPicDiskCopy& GetCacheFile() const { return mCacheFile; }
    // Releases the bytes as memory pressure would, when they are unlocked and purgeable.
    bool Purge();

    static std::atomic<SInt32> sNextID;
    static InstanceList<CPicHandle> sList;

private:
    struct StPurgeAfterUse;
    static std::mutex& DrawingMutex();
    void RestorePurge();
    void Dispose();

    PicHandle mPicture = nullptr;
    bool mPurgeable = false;
    SInt32 mRefCount = 1;
    SInt32 mID = 0;
    bool mCached = false;
    CPicDiskCopy mCacheFile;
};
