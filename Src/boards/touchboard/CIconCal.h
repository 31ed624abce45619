// The icon calibration a touch board keeps in the last 12 bytes of its
// information record: 12 signed offsets, in steps of 40 board units, packed six
// bits each, that move the boundaries of the board's button areas.
#pragma once

#include "ToolboxTypes.h"

struct FULL_ICONCAL {
    UInt8 count = 0;          // 14 once values are decoded or encoded
    SInt32 offsets[14] = {};  // board units; only the first 12 are coded
};

class CIconCal {
public:
    static constexpr UInt8 kMarker = 0xAA;
    static constexpr int kStep = 40;

    CIconCal();
    // Six words in host order, each stored high byte first (from the board
    // record: the marker word, then the tail words), then decoded.
    explicit CIconCal(const UInt16* raw);

    void SetRawCal(const UInt16* raw);
    void SetFullCal(const FULL_ICONCAL& full);

    // 0xAA when the packed data carries a calibration, 0 when it does not.
    UInt8 GetMarker() const { return mPacked[0]; }
    const UInt8* GetPacked() const { return mPacked; }
    const FULL_ICONCAL& GetFullCal() const { return mFull; }
    // Offset k; offset 0 stands for the count, as in the map's numbering.
    SInt32 GetOffset(int k) const;

    void ResetCounts();
    bool GetBit();
    void SetBit(bool on);

private:
    void Advance();

    FULL_ICONCAL mFull;
    UInt8 mPacked[12] = {};
    SInt32 mBytePosition = 0;
    SInt32 mBitPosition = 0;
};
