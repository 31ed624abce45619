/*
 * Scales a floating-point value to the control's whole-number range: the constructor saves the
 * range and value the base class read before FinishCreateSelf puts in the fixed limits.
 */
#include "CProgressPane.h"

#include <algorithm>
#include <cmath>

#include "EventPump.h"

CProgressPane::CProgressPane(LStream* inStream) : LProgressBar(inStream) {
    mRangeMin = double(mMinValue);
    mRangeMax = double(mMaxValue);
    mInitialValue = double(mValue);
}

void CProgressPane::FinishCreateSelf() {
    LProgressBar::FinishCreateSelf();
    SetMinValue(0);
    SetMaxValue(kControlMax);
    SetCurrent(mInitialValue, true);
}

void CProgressPane::SetCurrent(double inValue, bool inNoAnimation) {
    const double v = inValue < mRangeMin ? mRangeMin : std::min(mRangeMax, inValue);
    const double range = mRangeMax - mRangeMin;
    // Adding 0.5 before the floor rounds to nearest: 2 in a range of 0 to 3 gives 6667. An empty
    // range gives 0.
    const double shown = range > 0 ? (v - mRangeMin) / range * kControlMax + 0.5 : 0.5;
    SetValue(SInt32(std::floor(shown)));
    if (!inNoAnimation && IsIndeterminate()) {
        EventRecord step;
        UEventPump::MakeNullEvent(step);
        SpendTime(step);
    }
}
