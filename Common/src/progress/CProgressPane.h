// The bar of the progress window: it takes a floating-point value within a
// floating-point range (the minimum and maximum its view resource gives),
// while the control itself always runs from 0 to 10000.
#pragma once

#include "LProgressBar.h"

class CProgressPane : public LProgressBar {
public:
    static constexpr ClassIDT class_ID = FourCC("PrPn");
    static constexpr SInt32 kControlMax = 10000;

    explicit CProgressPane(LStream* inStream);

    void FinishCreateSelf() override;
    void SetRange(double inMin, double inMax) {
        mRangeMin = inMin;
        mRangeMax = inMax;
    }
    // inNoAnimation: an indeterminate bar is not moved a step.
    void SetCurrent(double inValue, bool inNoAnimation);

private:
    double mRangeMin = 0;
    double mRangeMax = 0;
    double mInitialValue = 0;
};
