// A ready-made dialog that lists texts and lets the user pick one (view
// resource 2004).
#pragma once

#include <string>
#include <vector>

#include "CDialog.h"

class CStringSelectDialog : public CDialog {
public:
    static constexpr ClassIDT class_ID = FourCC("ssSD");
    static constexpr ResIDT kResourceID = 2004;
    using CDialog::CDialog;

    // True when confirmed, with the chosen text's index (from 0; -1 when OK came with no row
    // selected) in *outIndex; on cancel *outIndex is left alone.
    static bool HandleDialog(LCommander* inSuper, const std::vector<std::string>& inTexts, int* outIndex);
};
