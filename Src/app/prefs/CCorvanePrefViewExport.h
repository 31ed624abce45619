// The export panel: the formats of the export command and of dragged pages,
// from the export service's list, and the largest exported image size.
#pragma once

#include "CCorvanePrefView.h"

class CExportGraphics;
class LPopupButton;

class CPrefView_Export : public CCorvanePrefView {
public:
    static constexpr ClassIDT class_ID = FourCC("PfEX");
    static constexpr SInt32 kSmallestSize = 20;
    static constexpr SInt32 kLargestSize = 20000;

    explicit CPrefView_Export(LStream* inStream) : CCorvanePrefView(inStream) {}

    void SetPreferences(CCorvaneSettings& inSettings) override;
    void GetPreferences(CCorvaneSettings& ioSettings) override;
    // The width, then the height: each from 20 to 20000.
    bool Validate(long* outBadPane) override;

    // Fills the popup with the formats (the built-in PICT, a separator line,
    // then the rest) and selects the one of that file type.
    static void BuildTypeMenu(const CExportGraphics& graphics, LPopupButton* popup, UInt32 type);
    // The file type of the item chosen; 0 for the built-in PICT.
    static UInt32 GetTypeMenuValue(const CExportGraphics& graphics, LPopupButton* popup);
};
