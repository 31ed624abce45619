#include <algorithm>

#include "CPenList.h"
#include "CPenListRecords.h"
#include "CPenListSampleReads.h"
#include "CStreamData.h"
#include "LException.h"
#include "LStream.h"

namespace {

// Records move through the stream in blocks of this many, so a list of a
// million samples needs no second copy of itself in memory.
constexpr size_t kBlockRecords = 4096;

}  // namespace

void CPenList::StreamSelf(const CStreamData& data) {
    LStream& stream = *data.mStream;
    if (data.mIsWriting) {
        stream << mTimeStamp;
        mTitle.StreamOut(stream, false);
        mMetrics.StreamOut(stream, false);
        StreamOutPens(data, mPens);
        mBackdrop.StreamOut(stream, false);
        StreamOutPens(data, mReplay);
        return;
    }
    stream >> mTimeStamp;
    mTitle.StreamIn(stream, false);
    mMetrics.StreamIn(stream, false);
    StreamInPens(data, mPens);
    if (data.mVersion <= 3) {
        PicHandle picture = nullptr;
        CPicHandle::StreamInPict(data, picture);
        try {
            mBackdrop = CPicRef(new CPicHandle(picture, true, false, false));
        } catch (...) {
            DisposeHandle(picture);
            throw;
        }
    } else {
        mBackdrop.StreamIn(stream, false);
    }
    // Backdrops can be large: keep them on disk and let memory go.
    mBackdrop->EnsureCache(true);
    if (data.mVersion > 3) StreamInPens(data, mReplay);
}

void CPenList::StreamIn(LStream& stream, CPenListSampleReads& laterSamples) {
    mLaterSamples = &laterSamples;
    try {
        CStreamable::StreamIn(stream, false);
    } catch (...) {
        mLaterSamples = nullptr;
        throw;
    }
    mLaterSamples = nullptr;
}

void CPenList::StreamOutPens(const CStreamData& data, const PenVector& list) {
    LStream& stream = *data.mStream;
    stream << UInt32(list.size());
    constexpr SInt32 kRecordSize = CPenListRecords::kRecordSize6;
    std::vector<UInt8> block(std::min(list.size(), kBlockRecords) * kRecordSize);
    for (size_t done = 0; done < list.size();) {
        const size_t count = std::min(kBlockRecords, list.size() - done);
        for (size_t i = 0; i < count; ++i) CPenListRecords::Encode(block.data() + i * kRecordSize, list[done + i]);
        stream.WriteBlock(block.data(), SInt32(count * kRecordSize));
        done += count;
    }
}

void CPenList::StreamInPens(const CStreamData& data, PenVector& list) {
    LStream& stream = *data.mStream;
    UInt32 count = 0;
    stream >> count;
    if (count == 0) return;
    const SInt32 recordSize = CPenListRecords::RecordSize(data.mVersion);
    // The count comes from outside: it must fit in what the stream still holds
    // before anything is allocated for it.
    if (UInt64(count) * UInt64(recordSize) > UInt64(std::max<SInt32>(stream.GetRemaining(), 0))) Throw_(eofErr);
    const SInt32 width = mMetrics.mWidth, height = mMetrics.mHeight;
    if (mLaterSamples != nullptr && mLaterSamples->Take(stream, list, count, recordSize, width, height)) {
        ++mChangeCount;
        return;
    }

    // The stored records are read into the far end of the samples' own memory and decoded
    // there: the file's bytes need no buffer of their own and pass through memory once.
    const size_t first = list.size();
    list.resize(first + count);
    CPenPosition* samples = list.data() + first;
    UInt8* records = CPenListRecords::RecordsAtFarEnd(samples, count, recordSize);
    try {
        stream.ReadBlock(records, SInt32(size_t(count) * size_t(recordSize)));
    } catch (...) {
        list.resize(first);
        throw;
    }
    CPenListRecords::DecodeAll(recordSize, records, samples, count, width, height);
    ++mChangeCount;
}
