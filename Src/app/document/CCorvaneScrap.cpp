/*
 * Puts copies of pages on the clipboard as promises and reads pages back from it. PutVectorData
 * fills mPrivateClip and registers a keeper; when a flavour is asked for, the keeper reaches
 * KeepPromise, which renders it from those copies. The getters copy from mPrivateClip and first
 * fill it from the clipboard's bytes when it is empty. ScrapSync keeps clip and clipboard in step
 * by comparing mScrap with the current reference, so it has to run before either member is relied
 * on.
 */
#include "CCorvaneScrap.h"

#include "CPenList.h"
#include "CPenListGroup.h"
#include "Diagnostics.h"
#include "Handle.h"
#include "LHandleStream.h"
#include "PageImages.h"
#include "ProductCodes.h"
#include "UFlavorTable.h"

namespace {

ScrapRef CurrentScrap() {
    ScrapRef scrap = nullptr;
    GetCurrentScrap(&scrap);
    return scrap;
}

OSStatus PutHandle(ScrapRef inScrap, ScrapFlavorType inFlavor, Handle inData) {
    // PutScrapFlavor gets a bare pointer into the handle's block, which must not move during the
    // call.
    HLock(inData);
    const OSStatus status = PutScrapFlavor(inScrap, inFlavor, kScrapFlavorMaskNone, GetHandleSize(inData), *inData);
    HUnlock(inData);
    return status;
}

// A picture's bytes held in memory while they are put, released as before afterwards.
class StFrozenPicture {
public:
    explicit StFrozenPicture(CPicHandle& inPicture) : mPicture(inPicture), mHandle(inPicture.FreezeHandle()) {}
    ~StFrozenPicture() { mPicture.UnFreeze(); }
    StFrozenPicture(const StFrozenPicture&) = delete;
    StFrozenPicture& operator=(const StFrozenPicture&) = delete;
    PicHandle Get() const { return mHandle; }

private:
    CPicHandle& mPicture;
    PicHandle mHandle;
};

OSStatus PutPicture(ScrapRef inScrap, CPenList& inPage) {
    CPicRef picture = PageImages::MakeVectorImage(inPage);
    // Declared after the picture, so the bytes are unfrozen before the picture itself goes.
    StFrozenPicture frozen(*picture.GetPicHandle());
    if (frozen.Get() == nullptr) return kScrapPromiseNotKeptErr;
    return PutHandle(inScrap, kScrapFlavorTypePicture, frozen.Get());
}

OSStatus PutPages(ScrapRef inScrap, const std::vector<std::unique_ptr<CPenList>>& inPages) {
    CPenListGroup group;  // refers to the pages, owns none
    for (const auto& page : inPages) group.mPenLists.push_back(page.get());
    StHandleBlock flattened(group.MakeDataStream());
    if (flattened.Get() == nullptr) return kScrapPromiseNotKeptErr;
    return PutHandle(inScrap, kCorvanePagesFlavor, flattened.Get());
}

// The pages a group stream holds; none when the bytes are no such stream.
std::vector<std::unique_ptr<CPenList>> ReadPages(Handle inData) {
    LHandleStream stream(inData);
    CPenListGroup group;
    try {
        group.StreamIn(stream, false);
    } catch (...) {
        // The group does not free its pages by itself, which PutPages depends on, so those read
        // before the failure are deleted here.
        group.DeleteObjects();
        throw;
    }
    std::vector<std::unique_ptr<CPenList>> pages;
    pages.reserve(group.mPenLists.size());
    // The pages change owner here. Thanks to the reserve, emplace_back allocates nothing and
    // cannot throw with some pages still unowned.
    for (CPenList* page : group.mPenLists) pages.emplace_back(page);
    return pages;
}

}  // namespace

OSStatus LocalPromiseKeeperProc_v(ScrapRef inScrap, ScrapFlavorType inFlavor, CCorvaneScrap* inBridge) {
    // Null when the keeper is called after the bridge has gone and its weak pointer no longer
    // locks.
    if (inBridge == nullptr) return kScrapPromiseNotKeptErr;
    return inBridge->KeepPromise(inScrap, inFlavor);
}

CCorvaneScrap::CCorvaneScrap() : mKeeperTarget(std::make_shared<CCorvaneScrap*>(this)) {
    // Loading comes first, so that ScrapSync records the reference the clipboard has afterwards.
    LoadScrap();
    ScrapSync();
}

CCorvaneScrap::~CCorvaneScrap() {
    try {
        CallInScrapPromises();
    } catch (...) {
        // An exception leaving a destructor would end the program, so a failure is only logged and
        // the unloading still follows.
        LogDiagnostic("The clipboard's promises could not be rendered at quit");
    }
    UnloadScrap();
}

void CCorvaneScrap::ScrapSync() {
    const ScrapRef current = CurrentScrap();
    // Clearing the clipboard, here or in another program, gives it a new reference, so an
    // unchanged one means the private clip still belongs to it.
    if (current == mScrap) return;
    mPrivateClip.clear();
    mScrap = current;
}

void CCorvaneScrap::PutVectorData(const std::vector<CPenList*>& inPages) {
    // Copied before the clipboard is touched, so a copy that fails leaves the clipboard as it was.
    std::vector<std::unique_ptr<CPenList>> copies;
    copies.reserve(inPages.size());
    for (CPenList* page : inPages) {
        if (page != nullptr) copies.push_back(std::make_unique<CPenList>(*page));
    }
    ClearCurrentScrap();
    // This drops the old clip and records the new reference. The copies move in only afterwards,
    // or they would be dropped as well.
    ScrapSync();
    mPrivateClip = std::move(copies);
    if (mPrivateClip.empty()) return;

    std::weak_ptr<CCorvaneScrap*> target = mKeeperTarget;
    SetScrapPromiseKeeper(mScrap, [target](ScrapRef inScrap, ScrapFlavorType inFlavor) {
        const auto bridge = target.lock();
        return LocalPromiseKeeperProc_v(inScrap, inFlavor, bridge ? *bridge : nullptr);
    });
    // An unknown size with no data is what makes a flavour a promise; KeepPromise makes the bytes
    // later. The keeper is registered first, so it is in place for the first promise.
    PutScrapFlavor(mScrap, kCorvanePagesFlavor, kScrapFlavorMaskNone, kScrapFlavorSizeUnknown, nullptr);
    // KeepPromise draws the picture from the front page alone, so two or more pages offer none.
    if (mPrivateClip.size() == 1) {
        PutScrapFlavor(mScrap, kScrapFlavorTypePicture, kScrapFlavorMaskNone, kScrapFlavorSizeUnknown, nullptr);
    }
}

void CCorvaneScrap::PutVectorData(CPenList* inPage) {
    // A null page becomes an empty list, which still clears the clipboard.
    PutVectorData(inPage != nullptr ? std::vector<CPenList*>{inPage} : std::vector<CPenList*>{});
}

bool CCorvaneScrap::HasData(ScrapFlavorType inFlavor) {
    ScrapSync();
    ScrapFlavorFlags flags = 0;
    // Asking for the flags, and not the size or the data, gives the answer without having a
    // promise rendered.
    return GetScrapFlavorFlags(mScrap, inFlavor, &flags) == noErr;
}

bool CCorvaneScrap::HasVectorData() { return HasData(kCorvanePagesFlavor); }

bool CCorvaneScrap::HasPictData() { return HasData(kScrapFlavorTypePicture); }

OSStatus CCorvaneScrap::KeepPromise(ScrapRef inScrap, ScrapFlavorType inFlavor) {
    // A promise made for an earlier clipboard must not be answered with the pages of the present
    // one.
    if (inScrap != mScrap || mPrivateClip.empty()) return kScrapPromiseNotKeptErr;
    // Called from the clipboard's side: nothing may escape.
    try {
        if (inFlavor == kScrapFlavorTypePicture) return PutPicture(inScrap, *mPrivateClip.front());
        if (inFlavor == kCorvanePagesFlavor) return PutPages(inScrap, mPrivateClip);
    } catch (...) {
        LogDiagnostic("A clipboard flavour could not be rendered");
    }
    return kScrapPromiseNotKeptErr;
}

void CCorvaneScrap::LocalizeFlattenedData() {
    if (!HasVectorData()) return;
    // Forgetting the reference makes ScrapSync see a change even on the same clipboard, so a
    // leftover clip is dropped before the bytes are read.
    mScrap = nullptr;
    ScrapSync();
    try {
        SInt32 size = 0;
        if (GetScrapFlavorSize(mScrap, kCorvanePagesFlavor, &size) != noErr || size <= 0) return;
        StHandleBlock data(size);
        if (data.Get() == nullptr) return;
        HLock(data.Get());
        const OSStatus status = GetScrapFlavorData(mScrap, kCorvanePagesFlavor, &size, *data.Get());
        HUnlock(data.Get());
        if (status != noErr) return;
        // The size now holds what was actually delivered, so the block is cut to it and the stream
        // ends with the data.
        SetHandleSize(data.Get(), size);
        // Release gives up the handle, so data no longer disposes of it. If ReadPages throws, the
        // assignment never happens and the clip stays empty.
        mPrivateClip = ReadPages(data.Release());
    } catch (...) {
        // Unreadable pages from another program: paste finds none.
    }
}

std::vector<std::unique_ptr<CPenList>> CCorvaneScrap::GetGroupVectorData() {
    ScrapSync();
    // What is read stays in the private clip, so a second paste from the same clipboard copies
    // pages without reading the bytes again.
    if (mPrivateClip.empty()) LocalizeFlattenedData();
    std::vector<std::unique_ptr<CPenList>> copies;
    copies.reserve(mPrivateClip.size());
    for (const auto& page : mPrivateClip) copies.push_back(std::make_unique<CPenList>(*page));
    return copies;
}

std::unique_ptr<CPenList> CCorvaneScrap::GetOneVectorData() {
    ScrapSync();
    if (mPrivateClip.empty()) LocalizeFlattenedData();
    // Still empty when the clipboard has no page bytes or they could not be read.
    if (mPrivateClip.empty()) return nullptr;
    return std::make_unique<CPenList>(*mPrivateClip.front());
}

void CCorvaneScrap::PutPicData(PicHandle inPicture, const unsigned char* inText) {
    ClearCurrentScrap();
    ScrapSync();
    // The clipboard is already cleared, so a null picture leaves it empty and the text is not put
    // either.
    if (inPicture == nullptr) return;
    PutHandle(mScrap, kScrapFlavorTypePicture, inPicture);
    // The first byte of a Pascal string is its length: for 3, 'a', 'b', 'c' this puts three bytes,
    // starting at the 'a'.
    if (inText != nullptr) PutScrapFlavor(mScrap, kScrapFlavorTypeText, kScrapFlavorMaskNone, inText[0], inText + 1);
}
