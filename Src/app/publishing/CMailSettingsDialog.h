// The Mail settings dialog (view resource 2017): which pages, image quality
// and size, and the orientation of the PDF that is mailed.
#pragma once

#include "CDialog.h"

class CMailPrefs;

class CMailSettingsDialog : public CDialog {
public:
    static constexpr ClassIDT class_ID = FourCC("MLsD");
    static constexpr ResIDT kResourceID = 2017;

    using CDialog::CDialog;

    // True when confirmed, with the choices in the record; a cancel leaves it untouched.
    static bool HandleDialog(LCommander* inSuper, CMailPrefs& ioPrefs);
};
