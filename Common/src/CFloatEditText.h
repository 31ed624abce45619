// An edit field that holds a decimal number, shown with two decimals.
// Numbers are written and read with a point whatever the user's locale.
#pragma once

#include "LEditText.h"
#include "LStr255.h"

class CFloatEditText : public LEditText {
public:
    static constexpr ClassIDT class_ID = FourCC("FlEt");

    using LEditText::LEditText;

    // "%.2f" of the value: 2.50, -0.00, 0.33.
    static void SetFloatValue(double inValue, LStr255& outText);
    virtual void SetFloatValue(double inValue);
    // The leading number after any spaces ("  12.5 cm" is 12.5); 0 when the text does not begin with one.
    virtual double GetFloatValue() const;
};
