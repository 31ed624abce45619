// One meter of the laser alignment dialog: a semicircular gauge with a
// needle for the difference between a reading and its ideal value, a green
// band for the acceptable range, the difference as a number beside or below
// the gauge, and under them a caption that names what is measured.
#pragma once

#include <string>

#include "ToolboxTypes.h"

class CAlignMeter {
public:
    static constexpr SInt16 kNoValue = SInt16(0x8000);
    enum : UInt16 { kNumberLeft = 0x0001, kShowNumber = 0x0004 };

    CAlignMeter() = default;
    void Initialize(SInt16 minimum, SInt16 maximum, SInt16 bandLow, SInt16 bandHigh, SInt16 item, UInt16 flags);

    // Lays the meter out in frame (direction 0: by the frame's shape, 1 the
    // number below, 2 beside) and writes its outer rectangle back.
    void CalcBounds(Rect& frame, int direction);
    // Draws into the current port, framed when asked.
    void Draw(Rect frame, bool framed);

    bool HasValue() const { return mValue != kNoValue; }
    SInt16 mMinimum = -50;
    SInt16 mMaximum = 50;
    SInt16 mBandLow = -10;
    SInt16 mBandHigh = 10;
    SInt16 mReference = kNoValue;
    SInt16 mValue = kNoValue;
    UInt16 mFlags = 0;
    Rect mGauge{};
    Rect mNumber{};
    Rect mOuter{};
    SInt16 mItem = 0;
    std::string mCaption;  // Mac Roman; none: no caption line
    Rect mCaptionRect{};

private:
    double Scale() const { return (mGauge.right - mGauge.left) / 100.0; }
};
