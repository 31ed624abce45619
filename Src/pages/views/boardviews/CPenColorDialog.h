// The dialog that changes a page's custom pen colour (view resource 2008,
// the colour in the swatch 'CusC').
#pragma once

#include "CDialog.h"

class CPenColorDialog : public CDialog {
public:
    static constexpr ClassIDT class_ID = FourCC("CpCD");
    static constexpr ResIDT kResourceID = 2008;

    using CDialog::CDialog;

    // Writes the chosen colour through color and answers true only when confirmed.
    static bool HandleDialog(LCommander* super, RGBColor* color);
};
