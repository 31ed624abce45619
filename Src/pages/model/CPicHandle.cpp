/*
 * Moves one picture's bytes between memory, a disk copy and a stream. Code that needs the bytes
 * calls Load first, which makes them unpurgeable and rereads them from the disk copy if they were
 * purged; StPurgeAfterUse or UnFreeze then makes them purgeable again where mPurgeable allows it.
 * EnsureCache sets mCached only after a successful write, and Load turns to the disk only when it
 * is set.
 */
#include "CPicHandle.h"

#include <algorithm>

#include "LException.h"
#include "LStream.h"

// IDs start at 1, as ThumbPixels uses 0 for no picture.
std::atomic<SInt32> CPicHandle::sNextID{1};

// Whatever loaded the bytes for one use leaves them purgeable again (when the
// picture is), on every way out.
struct CPicHandle::StPurgeAfterUse {
    explicit StPurgeAfterUse(CPicHandle& handle) : mHandle(handle) {}
    ~StPurgeAfterUse() { mHandle.RestorePurge(); }
    StPurgeAfterUse(const StPurgeAfterUse&) = delete;
    StPurgeAfterUse& operator=(const StPurgeAfterUse&) = delete;
    CPicHandle& mHandle;
};
InstanceList<CPicHandle> CPicHandle::sList;

CPicHandle::CPicHandle() : mID(sNextID++) { sList.Add(this); }

CPicHandle::CPicHandle(PicHandle picture, bool purgeable, bool cache, bool copy)
    : mPicture(picture), mPurgeable(purgeable), mID(sNextID++) {
    if (mPicture != nullptr) {
        if (copy) {
            Handle h = picture;
            Handle duplicate = nullptr;
            // A purged handle has a null master pointer and gives an error here instead of a copy.
            const OSErr err = *h == nullptr ? OSErr(nilHandleErr) : PtrToHand(*h, &duplicate, GetHandleSize(h));
            if (err != noErr) {
                mPicture = nullptr;
                Throw_(err);
            }
            mPicture = duplicate;
        }
        if (cache) EnsureCache(false);
        // EnsureCache clears mPurgeable when the disk copy fails, so the purge state is set only
        // after it.
        RestorePurge();
        HUnlock(mPicture);
    }
    sList.Add(this);
}

CPicHandle::~CPicHandle() {
    Dispose();
    sList.Remove(this);
}

void CPicHandle::Release() {
    if (--mRefCount <= 0) delete this;
}

void CPicHandle::Dispose() {
    if (mPicture != nullptr) DisposeHandle(mPicture);
    mPicture = nullptr;
    mCacheFile.Remove();
    mCached = false;
}

void CPicHandle::RestorePurge() {
    if (mPicture == nullptr) return;
    if (mPurgeable)
        HPurge(mPicture);
    else
        HNoPurge(mPicture);
}

bool CPicHandle::Load() {
    if (mPicture == nullptr) return false;
    if (*mPicture != nullptr) {
        HNoPurge(mPicture);
        return true;
    }
    if (!mCached) return false;
    Handle reloaded = mCacheFile.Read();
    if (reloaded == nullptr) return false;
    // The old handle goes only once the new one is read, so a failed read can be tried again.
    // mPicture changes here, and a handle fetched earlier through GetPicture is stale.
    DisposeHandle(mPicture);
    mPicture = reloaded;
    HNoPurge(reloaded);
    return true;
}

void CPicHandle::EnsureCache(bool makePurgeable) {
    if (mCached || mPicture == nullptr || *mPicture == nullptr) return;
    Handle h = mPicture;
    HNoPurge(h);
    // The state is taken after HNoPurge, so HSetState undoes just the lock and the bytes stay
    // unpurgeable until the copy is known to be written.
    const SInt8 state = HGetState(h);
    HLock(h);
    const bool written = mCacheFile.Write(*h, GetHandleSize(h));
    HSetState(h, state);
    if (!written) {
        // Without a disk copy the bytes must stay.
        mPurgeable = false;
        return;
    }
    if (makePurgeable) mPurgeable = true;
    if (mPurgeable) HPurge(h);
    mCached = true;
}

void CPicHandle::SetPurge(bool purgeable) {
    if (mPicture != nullptr) {
        if (purgeable)
            HPurge(mPicture);
        else if (*mPicture != nullptr)
            HNoPurge(mPicture);
    }
    mPurgeable = purgeable;
}

PicHandle CPicHandle::FreezeHandle() { return Load() ? mPicture : nullptr; }

void CPicHandle::FreezePtr(SInt32* size, void** bytes) {
    if (FreezeHandle() != nullptr) {
        // The lock keeps the bytes in place, so the pointer handed out holds until UnFreeze.
        HLock(mPicture);
        *size = GetHandleSize(mPicture);
        *bytes = *mPicture;
    } else {
        *size = 0;
        *bytes = nullptr;
    }
}

void CPicHandle::UnFreeze() {
    if (mPicture == nullptr) return;
    HUnlock(mPicture);
    if (mPurgeable) HPurge(mPicture);
}

bool CPicHandle::Purge() { return mPicture != nullptr && PurgeHandleIfAllowed(mPicture); }

// Pages that share a picture are drawn on several threads at once when they are exported: one
// drawing at a time loads, draws and purges the picture.
std::mutex& CPicHandle::DrawingMutex() {
    // One mutex serves all pictures, not one each.
    static std::mutex mutex;
    return mutex;
}

Rect CPicHandle::GetPicFrame() {
    std::lock_guard lock(DrawingMutex());
    if (!Load()) return Rect{};
    // Declared after the lock, so it is destroyed first and the purge state is restored while the
    // lock is still held.
    StPurgeAfterUse use(*this);
    return GetPictureFrame(mPicture);
}

bool CPicHandle::DrawPicture(const Rect& bounds) {
    std::lock_guard lock(DrawingMutex());
    if (!Load()) return false;
    RGBForeColor(&QDColors::kBlack);
    RGBBackColor(&QDColors::kWhite);
    StPurgeAfterUse use(*this);
    ::DrawPicture(mPicture, &bounds);
    return true;
}

CPicHandle* CPicHandle::Clone() {
    if (!Load()) return new CPicHandle();
    StPurgeAfterUse use(*this);
    // With mCached set, the clone writes a disk copy of its own.
    return new CPicHandle(mPicture, mPurgeable, mCached, true);
}

void CPicHandle::StreamOutRaw(LStream& stream) {
    if (!Load()) return;
    StPurgeAfterUse use(*this);
    stream.WriteBlock(*mPicture, GetHandleSize(mPicture));
}

void CPicHandle::StreamOutPict(const CStreamData& data, PicHandle picture) {
    Handle h = picture;
    const SInt32 size = h != nullptr ? GetHandleSize(h) : 0;
    *data.mStream << size;
    if (size > 0) data.mStream->WriteBlock(*h, size);
}

void CPicHandle::StreamInPict(const CStreamData& data, PicHandle& picture) {
    picture = nullptr;
    LStream& stream = *data.mStream;
    SInt32 size = 0;
    stream >> size;
    if (size == 0) return;
    if (size < 0) Throw_(err_NilPointer);
    // The size comes from outside: never allocate more than the stream still holds.
    if (size > stream.GetRemaining()) Throw_(eofErr);
    Handle h = NewHandle(size);
    if (h == nullptr) Throw_(err_NilPointer);
    try {
        stream.ReadBlock(*h, size);
    } catch (...) {
        DisposeHandle(h);
        throw;
    }
    // Set only after a full read, so on failure the caller is left with nullptr and nothing to
    // dispose of.
    picture = h;
}

void CPicHandle::InitializeSelf() {
    Dispose();
    mPurgeable = false;
}

void CPicHandle::StreamSelf(const CStreamData& data) {
    if (data.mIsReading) {
        StreamInPict(data, mPicture);
        return;
    }
    if (!Load()) {
        // An empty record, size 0 with no bytes, is still written, so the reader finds the next
        // field where it expects it.
        StreamOutPict(data, nullptr);
        return;
    }
    StPurgeAfterUse use(*this);
    StreamOutPict(data, mPicture);
}
