// Pens and erasers: the starting pen, nib shape, pen and eraser widths, the
// custom and highlighter colours and the automatic return to the pen.
#pragma once

#include "CStreamable.h"

class CPenPrefs : public CStreamable {
public:
    CPenPrefs() { InitializeSelf(); }

    SInt32 CurrentVersion() override { return 3; }
    void InitializeSelf() override;
    void StreamSelf(const CStreamData& data) override;

    SInt32 mDefaultPenKind;
    bool mRoundPens;
    OSType mDefaultLineType;
    RGBColor mHighlighterColor;
    double mPenSize;      // inches
    double mSmallEraser;  // inches
    double mLargeEraser;  // inches
    RGBColor mCustomColor;
    bool mAutoReturnToPen;
    SInt32 mAutoReturnSeconds;
    double mLaserSmallEraser;  // inches
    double mLaserLargeEraser;  // inches
};
