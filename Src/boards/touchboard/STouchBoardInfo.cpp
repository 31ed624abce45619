/*
 * Converts the board's record between its big-endian wire bytes, its hexadecimal text and the
 * host-order fields. ToBytes and FromBytes share one layout, and StuffHex and ToHex both go
 * through them, so an offset changed in one must change in the other. The tail passes through
 * untouched; DecodeLinearity and IconCalibrationWords are two readings of it, and only the first
 * checks the marker.
 */
#include "STouchBoardInfo.h"

#include <cctype>
#include <cstring>

#include "BigEndian.h"
#include "DataUtilities.h"

namespace {

bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// A 10-bit two's-complement field of a 40-bit number, over 2500.
double Coefficient(UInt64 bits, int field) {
    // Field 0 is the lowest ten bits. A raw 0x3FF has its sign bit 0x200 set, so it becomes 1023 -
    // 1024 = -1 and yields -0.0004.
    int raw = int((bits >> (10 * field)) & 0x3FF);
    if (raw & 0x200) raw -= 0x400;
    return raw / 2500.0;
}

void DecodeAxis(const UInt8 swapped[5], double out[4]) {
    UInt64 bits = 0;
    for (int i = 4; i >= 0; --i) bits = (bits << 8) | swapped[i];
    for (int k = 0; k < 4; ++k) out[k] = Coefficient(bits, k);
}

}  // namespace

void STouchBoardInfo::ToBytes(UInt8 b[kSize]) const {
    BigEndian::Write16(b + 0, mXMin);
    BigEndian::Write16(b + 2, mYMax);
    BigEndian::Write16(b + 4, mXMax);
    BigEndian::Write16(b + 6, mYMin);
    b[8] = mWidthInches;
    b[9] = mHeightInches;
    BigEndian::Write16(b + 10, mReserved);
    BigEndian::Write16(b + 12, mCalibrationMarker);
    std::memcpy(b + 14, mTail, sizeof mTail);
}

void STouchBoardInfo::FromBytes(const UInt8 b[kSize]) {
    mXMin = BigEndian::Read16(b + 0);
    mYMax = BigEndian::Read16(b + 2);
    mXMax = BigEndian::Read16(b + 4);
    mYMin = BigEndian::Read16(b + 6);
    mWidthInches = b[8];
    mHeightInches = b[9];
    mReserved = BigEndian::Read16(b + 10);
    mCalibrationMarker = BigEndian::Read16(b + 12);
    std::memcpy(mTail, b + 14, sizeof mTail);
}

void STouchBoardInfo::StuffHex(std::string_view text) {
    UInt8 bytes[kSize];
    // Starting from the present bytes is what lets a short text leave the later fields alone.
    ToBytes(bytes);
    // An odd last digit is dropped: five digits fill two bytes.
    for (std::size_t i = 0; i < std::size_t(kSize) && 2 * i + 1 < text.size(); ++i) {
        const char high = text[2 * i];
        const char low = text[2 * i + 1];
        if (!IsHexDigit(high) || !IsHexDigit(low)) break;
        bytes[i] = UInt8(ValueOfHexDigit(high) << 4 | ValueOfHexDigit(low));
    }
    FromBytes(bytes);
    // FromBytes keeps all 16 bits, so the mask belongs here: 0xC123 becomes 0x0123.
    mXMin &= kExtentMask;
    mYMax &= kExtentMask;
    mXMax &= kExtentMask;
    mYMin &= kExtentMask;
}

std::string STouchBoardInfo::ToHex() const {
    UInt8 bytes[kSize];
    ToBytes(bytes);
    return HexStringFromData(bytes, sizeof bytes);
}

void STouchBoardInfo::DecodeLinearity(double x[4], double y[4]) const {
    for (int k = 0; k < 4; ++k) x[k] = y[k] = 0.0;
    if (!HasLinearity()) return;
    // Five big-endian words with their bytes swapped: ten bytes B0-B9, of which
    // B0-B4 and B5-B9 are two 40-bit little-endian numbers.
    UInt8 swapped[10];
    for (int w = 0; w < 5; ++w) {
        swapped[2 * w] = mTail[2 * w + 1];
        swapped[2 * w + 1] = mTail[2 * w];
    }
    // The axes meet inside the third word, so the swap has to come before the split.
    DecodeAxis(swapped, x);
    DecodeAxis(swapped + 5, y);
}

void STouchBoardInfo::IconCalibrationWords(UInt16 words[6]) const {
    words[0] = mCalibrationMarker;
    for (int i = 0; i < 5; ++i) words[i + 1] = LittleEndian::Read16(mTail + 2 * i);
}
