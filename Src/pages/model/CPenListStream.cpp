#include <algorithm>

#include "BigEndian.h"
#include "CPenList.h"
#include "CStreamData.h"
#include "LException.h"
#include "LStream.h"

namespace {

constexpr SInt32 kRecordSize6 = 26;
constexpr SInt32 kRecordSize5 = 20;
constexpr SInt32 kRecordSize3 = 13;

// Records move through the stream in blocks of this many, so a list of a
// million samples needs no second copy of itself in memory.
constexpr size_t kBlockRecords = 4096;

SInt32 RecordSize(SInt32 version) {
    if (version <= 3) return kRecordSize3;
    return version == 5 ? kRecordSize5 : kRecordSize6;
}

void EncodeRecord(UInt8* r, const CPenPosition& p) {
    BigEndian::Write32(r + 0, UInt32(p.mX));
    BigEndian::Write32(r + 4, UInt32(p.mY));
    BigEndian::Write32(r + 8, p.mTicks);
    BigEndian::Write16(r + 12, UInt16(p.mPenKind));
    r[14] = p.mPenDown ? 1 : 0;
    r[15] = UInt8(p.mWidthLevel);
    BigEndian::WriteFloat(r + 16, p.mPenWidth);
    BigEndian::Write16(r + 20, p.mColor.red);
    BigEndian::Write16(r + 22, p.mColor.green);
    BigEndian::Write16(r + 24, p.mColor.blue);
}

// Older layouts read with the fields they lack at 0 and the colour black.
template <SInt32 kRecordSize>
CPenPosition DecodeRecord(const UInt8* r) {
    CPenPosition p;
    if constexpr (kRecordSize == kRecordSize3) {
        p.mPenDown = r[0] != 0;
        p.mPenKind = SInt32(BigEndian::Read32(r + 1));
        p.mX = SInt32(BigEndian::Read32(r + 5));
        p.mY = SInt32(BigEndian::Read32(r + 9));
        return p;
    }
    p.mX = SInt32(BigEndian::Read32(r + 0));
    p.mY = SInt32(BigEndian::Read32(r + 4));
    p.mTicks = BigEndian::Read32(r + 8);
    p.mPenKind = SInt16(BigEndian::Read16(r + 12));
    p.mPenDown = r[14] != 0;
    p.mWidthLevel = SInt8(r[15]);
    p.mPenWidth = BigEndian::ReadFloat(r + 16);
    if constexpr (kRecordSize == kRecordSize6) {
        p.mColor.red = BigEndian::Read16(r + 20);
        p.mColor.green = BigEndian::Read16(r + 22);
        p.mColor.blue = BigEndian::Read16(r + 24);
    }
    return p;
}

SInt32 Clamp(SInt32 value, SInt32 extent) {
    value = std::min(value, extent - 1);
    return value <= 0 ? 0 : value;
}

// Decodes forwards, each record read whole before its sample is stored. The records may lie at the
// far end of the samples' own memory: a sample is never shorter than its record, so no sample is
// stored over a record not yet decoded.
template <SInt32 kRecordSize>
void DecodeRecords(const UInt8* records, CPenPosition* samples, size_t count, SInt32 width, SInt32 height) {
    static_assert(sizeof(CPenPosition) >= size_t(kRecordSize));
    for (size_t i = 0; i < count; ++i, records += kRecordSize) {
        CPenPosition p = DecodeRecord<kRecordSize>(records);
        p.mX = Clamp(p.mX, width);
        p.mY = Clamp(p.mY, height);
        samples[i] = p;
    }
}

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

void CPenList::StreamOutPens(const CStreamData& data, const PenVector& list) {
    LStream& stream = *data.mStream;
    stream << UInt32(list.size());
    std::vector<UInt8> block(std::min(list.size(), kBlockRecords) * kRecordSize6);
    for (size_t done = 0; done < list.size();) {
        const size_t count = std::min(kBlockRecords, list.size() - done);
        for (size_t i = 0; i < count; ++i) EncodeRecord(block.data() + i * kRecordSize6, list[done + i]);
        stream.WriteBlock(block.data(), SInt32(count * kRecordSize6));
        done += count;
    }
}

void CPenList::StreamInPens(const CStreamData& data, PenVector& list) {
    LStream& stream = *data.mStream;
    UInt32 count = 0;
    stream >> count;
    if (count == 0) return;
    const SInt32 recordSize = RecordSize(data.mVersion);
    // The count comes from outside: it must fit in what the stream still holds
    // before anything is allocated for it.
    if (UInt64(count) * UInt64(recordSize) > UInt64(std::max<SInt32>(stream.GetRemaining(), 0))) Throw_(eofErr);

    // The stored records are read into the far end of the samples' own memory and decoded
    // there: the file's bytes need no buffer of their own and pass through memory once.
    const size_t first = list.size();
    list.resize(first + count);
    CPenPosition* samples = list.data() + first;
    const size_t bytes = size_t(count) * size_t(recordSize);
    UInt8* records = reinterpret_cast<UInt8*>(samples + count) - bytes;
    try {
        stream.ReadBlock(records, SInt32(bytes));
    } catch (...) {
        list.resize(first);
        throw;
    }
    const SInt32 width = mMetrics.mWidth, height = mMetrics.mHeight;
    if (recordSize == kRecordSize6)
        DecodeRecords<kRecordSize6>(records, samples, count, width, height);
    else if (recordSize == kRecordSize5)
        DecodeRecords<kRecordSize5>(records, samples, count, width, height);
    else
        DecodeRecords<kRecordSize3>(records, samples, count, width, height);
    ++mChangeCount;
}
