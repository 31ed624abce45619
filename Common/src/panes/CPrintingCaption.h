// A caption whose font size follows the output resolution, for printing.
#pragma once

#include "LStaticText.h"

class CPrintingCaption : public LCaption {
public:
    static constexpr ClassIDT class_ID = FourCC("PrCp");
    explicit CPrintingCaption(LStream* inStream) : LCaption(inStream) {}
    CPrintingCaption(const SPaneInfo& inPaneInfo, ConstStringPtr inText, ResIDT inTraits)
        : LCaption(inPaneInfo, inText, inTraits) {}

    // Answers the height change of the frame.
    int SetResolution(int inDPI);
    void DrawSelf() override;

    SInt32 mResolution = 72;
};
