// An edit field that holds a decimal number, shown with two decimals.
// Numbers are written and read with a point whatever the user's locale.
#pragma once

#include "LEditText.h"
#include "LStr255.h"

class CFloatEditText : public LEditText {
public:
    static constexpr ClassIDT class_ID = FourCC("FlEt");

    using LEditText::LEditText;

    // The value with inDecimals decimals, rounded as printf rounds.
    static void FormatFloat(double inValue, int inDecimals, LStr255& outText);
    // The leading number of a text after any spaces ("  12.5 cm" is 12.5); 0 when it does not begin with one.
    static double ScanFloat(ConstStringPtr inText);
    // "%.2f" of the value: 2.50, -0.00, 0.33.
    static void SetFloatValue(double inValue, LStr255& outText) { FormatFloat(inValue, 2, outText); }
    virtual void SetFloatValue(double inValue);
    virtual double GetFloatValue() const;  // ScanFloat of the text
};
