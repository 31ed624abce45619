// The dialog that changes a page's pen size, typed in inches (view resource
// 2007, the field 'PnWd').
#pragma once

#include "CDialog.h"

class CPenWidthDialog : public CDialog {
public:
    static constexpr ClassIDT class_ID = FourCC("SpwD");
    static constexpr ResIDT kResourceID = 2007;

    using CDialog::CDialog;

    // Writes the width, kept within 0 to 0.5 inch, and answers true only when confirmed.
    static bool HandleDialog(LCommander* super, double* width);
};
