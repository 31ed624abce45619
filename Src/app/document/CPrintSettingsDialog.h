// The small dialog of the print preview that chooses which pages print: the
// selected snapshots, the live board or all pages (view resource 2016).
#pragma once

#include "CDialog.h"

class CPrintPrefs;

class CPrintSettingsDialog : public CDialog {
public:
    static constexpr ClassIDT class_ID = FourCC("PrSD");
    static constexpr ResIDT kResourceID = 2016;

    using CDialog::CDialog;

    // true when confirmed, with the choice stored in the record; a cancel leaves the record as it was.
    static bool HandleDialog(LCommander* inSuper, CPrintPrefs& ioPrint);
};
