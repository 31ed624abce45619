// The base of the application's modal dialogs: a dialog box with the
// compact place record of windows, restored only onto a display that
// still exists.
#pragma once

#include "LDialogBox.h"

class CDialog : public LDialogBox {
public:
    static constexpr ClassIDT class_ID = FourCC("CDlg");

    using LDialogBox::LDialogBox;

    virtual void SavePlace(LStream* outPlace);
    virtual void RestorePlace(LStream* inPlace);
};
