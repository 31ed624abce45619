// The touch board's 24-byte information record, read with "GP5" and written
// with "SP5" as 48 hexadecimal digits. The first 14 bytes are held in host
// order; the last ten stay as the board sent them, since they hold either the
// sheet-linearity coefficients or the rest of the icon calibration.
#pragma once

#include <string>
#include <string_view>

#include "ToolboxTypes.h"

struct STouchBoardInfo {
    static constexpr int kSize = 24;
    static constexpr UInt16 kLinearityMarker = 0x5555;
    static constexpr UInt16 kExtentMask = 0x3FFF;  // extents are 14-bit raw coordinates

    UInt16 mXMin = 0;
    UInt16 mYMax = 0;
    UInt16 mXMax = 0;
    UInt16 mYMin = 0;
    UInt8 mWidthInches = 0;
    UInt8 mHeightInches = 0;
    UInt16 mReserved = 0;  // carried, not used
    UInt16 mCalibrationMarker = 0;
    UInt8 mTail[10] = {};  // record bytes 14-23, as received

    // Takes the record from a "GP5" data text: two digits a byte from the
    // start, either case; bytes the text does not reach keep their values, and
    // a pair that is not hexadecimal ends the conversion there. The extents
    // keep only their low 14 bits.
    void StuffHex(std::string_view text);
    // The 48 upper-case digits of "SP5".
    std::string ToHex() const;

    bool HasLinearity() const { return mCalibrationMarker == kLinearityMarker; }
    // The sheet-linearity coefficients (constant term first) of a record that
    // has them; zeros otherwise.
    void DecodeLinearity(double xCoefficients[4], double yCoefficients[4]) const;
    // Record bytes 12-23 as the six words an icon calibration is decoded from:
    // the marker word, then the five words of the tail read little-endian.
    void IconCalibrationWords(UInt16 words[6]) const;

    void ToBytes(UInt8 bytes[kSize]) const;
    void FromBytes(const UInt8 bytes[kSize]);
};
