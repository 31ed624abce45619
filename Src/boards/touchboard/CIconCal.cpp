/*
 * Converts between packed six-bit fields and full offsets through one bit cursor that reading and
 * writing share, so each pass has to start with ResetCounts. The cursor counts from the byte after
 * the marker, and the twelve fields take 72 of the 88 bits there.
 */
#include "CIconCal.h"

#include <cstdlib>

CIconCal::CIconCal() { mPacked[0] = kMarker; }

CIconCal::CIconCal(const UInt16* raw) : CIconCal() { SetRawCal(raw); }

SInt32 CIconCal::GetOffset(int k) const {
    if (k == 0) return mFull.count;
    if (k < 1 || k > 14) return 0;
    return mFull.offsets[k - 1];
}

void CIconCal::ResetCounts() {
    mBytePosition = 0;
    mBitPosition = 0;
}

void CIconCal::Advance() {
    if (++mBitPosition > 7) {
        mBitPosition = 0;
        ++mBytePosition;
    }
}

bool CIconCal::GetBit() {
    // The stream has 11 bytes after the marker; reading past them gives zeros.
    bool on = mBytePosition < 11 && (mPacked[1 + mBytePosition] & (1u << mBitPosition)) != 0;
    Advance();
    return on;
}

void CIconCal::SetBit(bool on) {
    if (mBytePosition < 11) {
        UInt8& byte = mPacked[1 + mBytePosition];
        byte = on ? UInt8(byte | (1u << mBitPosition)) : UInt8(byte & ~(1u << mBitPosition));
    }
    Advance();
}

void CIconCal::SetRawCal(const UInt16* raw) {
    for (int i = 0; i < 6; ++i) {
        mPacked[2 * i] = UInt8(raw[i] >> 8);
        mPacked[2 * i + 1] = UInt8(raw[i] & 0xFF);
    }
    // Without the marker the bytes are not decoded, and the zero tells callers of GetMarker so.
    if (mPacked[0] != kMarker) {
        mPacked[0] = 0;
        return;
    }
    mFull = FULL_ICONCAL{};
    ResetCounts();
    for (int v = 0; v < 12; ++v) {
        // Five magnitude bits, lowest first, then the sign: bits 1, 0, 1, 0, 0 and a set sign bit
        // give -5 * 40 = -200.
        int magnitude = 0;
        for (int bit = 0; bit < 5; ++bit)
            if (GetBit()) magnitude |= 1 << bit;
        bool negative = GetBit();
        mFull.offsets[v] = (negative ? -magnitude : magnitude) * kStep;
    }
    mFull.count = 14;
}

void CIconCal::SetFullCal(const FULL_ICONCAL& full) {
    mFull = full;
    mFull.count = 14;
    for (UInt8& b : mPacked) b = 0;
    ResetCounts();
    for (int v = 0; v < 12; ++v) {
        // Division drops the remainder, so 99 is stored as 2 and reads back as 80. Five bits hold
        // at most 31, so offsets must stay within 1240 either way.
        int magnitude = std::abs(mFull.offsets[v]) / kStep;
        for (int bit = 0; bit < 5; ++bit) SetBit((magnitude >> bit) & 1);
        SetBit(mFull.offsets[v] < 0);
    }
    mPacked[0] = kMarker;
}
