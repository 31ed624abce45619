// The pens panel: the pen the board starts with, the nib shape, the
// highlighter colour, pen and eraser widths in inches, and the automatic
// return to the pen after erasing.
#pragma once

#include "CCorvanePrefView.h"

class CPrefView_Pens : public CCorvanePrefView {
public:
    static constexpr ClassIDT class_ID = FourCC("PfPN");

    explicit CPrefView_Pens(LStream* inStream) : CCorvanePrefView(inStream) {}

    void SetPreferences(CCorvaneSettings& inSettings) override;
    void GetPreferences(CCorvaneSettings& ioSettings) override;
    // The widths are checked in a fixed order and the first one out of its range is named.
    bool Validate(long* outBadPane) override;
};
