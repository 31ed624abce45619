// A pen sample as a document file stores it: a record of 26 bytes (13 in
// version 3 and older, 20 in version 5), big-endian, read in the layout of the
// version read and always written in the newest.
#pragma once

#include <algorithm>
#include <cstddef>

#include "BigEndian.h"
#include "CPenPosition.h"

namespace CPenListRecords {

inline constexpr SInt32 kRecordSize6 = 26;
inline constexpr SInt32 kRecordSize5 = 20;
inline constexpr SInt32 kRecordSize3 = 13;

inline SInt32 RecordSize(SInt32 version) {
    if (version <= 3) return kRecordSize3;
    return version == 5 ? kRecordSize5 : kRecordSize6;
}

inline void Encode(UInt8* r, const CPenPosition& p) {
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
CPenPosition Decode(const UInt8* r) {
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

inline SInt32 Clamp(SInt32 value, SInt32 extent) {
    value = std::min(value, extent - 1);
    return value <= 0 ? 0 : value;
}

// Decodes forwards, each record read whole before its sample is stored. The records may lie at the
// far end of the samples' own memory: a sample is never shorter than its record, so no sample is
// stored over a record not yet decoded. Coordinates are clamped into a page of width x height.
template <SInt32 kRecordSize>
void DecodeAll(const UInt8* records, CPenPosition* samples, std::size_t count, SInt32 width, SInt32 height) {
    static_assert(sizeof(CPenPosition) >= std::size_t(kRecordSize));
    for (std::size_t i = 0; i < count; ++i, records += kRecordSize) {
        CPenPosition p = Decode<kRecordSize>(records);
        p.mX = Clamp(p.mX, width);
        p.mY = Clamp(p.mY, height);
        samples[i] = p;
    }
}

inline void DecodeAll(SInt32 recordSize, const UInt8* records, CPenPosition* samples, std::size_t count, SInt32 width,
                      SInt32 height) {
    if (recordSize == kRecordSize6)
        DecodeAll<kRecordSize6>(records, samples, count, width, height);
    else if (recordSize == kRecordSize5)
        DecodeAll<kRecordSize5>(records, samples, count, width, height);
    else
        DecodeAll<kRecordSize3>(records, samples, count, width, height);
}

// Where `count` records go before they are decoded in place: the far end of the samples' memory.
inline UInt8* RecordsAtFarEnd(CPenPosition* samples, std::size_t count, SInt32 recordSize) {
    return reinterpret_cast<UInt8*>(samples + count) - count * std::size_t(recordSize);
}

}  // namespace CPenListRecords
