/*
 * Sets the pen and eraser defaults and streams them through one routine for both directions, with
 * later fields behind version checks.
 */
#include "CPenPrefs.h"

#include "CPenPosition.h"
#include "SettingsField.h"
#include "ViewMessages.h"

using SettingsField::Holds;
using SettingsField::Stream;

void CPenPrefs::InitializeSelf() {
    mDefaultPenKind = msg_BlackPen;
    mRoundPens = false;
    mDefaultLineType = kPenLineThin;
    mHighlighterColor = RGBColor{65535, 65535, 16448};
    mPenSize = 0.16;
    mSmallEraser = 0.4;
    mLargeEraser = 3.0;
    mCustomColor = RGBColor{65535, 0, 65535};
    mAutoReturnToPen = true;
    mAutoReturnSeconds = 45;
    // The laser erasers start wider than the ordinary ones: 0.75 against 0.4 inches, and 3.5
    // against 3.0.
    mLaserSmallEraser = 0.75;
    mLaserLargeEraser = 3.5;
}

void CPenPrefs::StreamSelf(const CStreamData& data) {
    Stream(data, mDefaultPenKind);
    Stream(data, mRoundPens);
    Stream(data, mDefaultLineType);
    Stream(data, mPenSize);
    Stream(data, mSmallEraser);
    Stream(data, mLargeEraser);
    Stream(data, mCustomColor);
    Stream(data, mAutoReturnToPen);
    Stream(data, mAutoReturnSeconds);
    // A version 1 record ends before these two, and a version 2 record ends after them; fields not
    // held keep their values.
    if (Holds(data, 2)) {
        Stream(data, mLaserSmallEraser);
        Stream(data, mLaserLargeEraser);
    }
    // The highlighter came last, so it is stored last.
    if (Holds(data, 3)) Stream(data, mHighlighterColor);
}
