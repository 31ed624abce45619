// The print preview: the document's sheets one at a time on a scaled paper,
// with page navigation (buttons, the arrow keys, Home and End), page setup
// and the choice of pages to print.
#pragma once

#include "CDialog.h"
#include "StringListIDs.h"

class APrintDocument;

class CCorvanePrintPreviewDialog : public CDialog {
public:
    static constexpr ClassIDT class_ID = FourCC("PPvD");
    static constexpr ResIDT kResourceID = 2006;

    using CDialog::CDialog;

    // true when the user chose to print.
    static bool HandleDialog(APrintDocument* inDoc);
    // The caption "n of m" (empty without pages) and the navigation buttons' enabling.
    static void SetPageNumberText(LWindow* inDialog, SInt32 inPage, SInt32 inCount);
};
