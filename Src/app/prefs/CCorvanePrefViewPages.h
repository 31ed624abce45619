// The panels that choose which pages go out: printing (which pages print)
// and publishing (which pages, as HTML or a PDF, the image quality and size,
// and the PDF's orientation).
#pragma once

#include "CCorvanePrefView.h"
#include "LListener.h"

class CPrefView_Print : public CCorvanePrefView {
public:
    static constexpr ClassIDT class_ID = FourCC("PfPr");

    explicit CPrefView_Print(LStream* inStream) : CCorvanePrefView(inStream) {}

    // A stored value other than 1 to 3 shows no button on and is kept when none is turned on.
    void SetPreferences(CCorvaneSettings& inSettings) override;
    void GetPreferences(CCorvaneSettings& ioSettings) override;
    bool Validate(long*) override { return true; }
};

class CPrefView_Publish : public CCorvanePrefView, public LListener {
public:
    static constexpr ClassIDT class_ID = FourCC("PfPB");

    explicit CPrefView_Publish(LStream* inStream) : CCorvanePrefView(inStream) {}

    void SetPreferences(CCorvaneSettings& inSettings) override;
    void GetPreferences(CCorvaneSettings& ioSettings) override;
    bool Validate(long*) override { return true; }
    // The orientation applies to PDF files only: it follows the format buttons.
    void ListenToMessage(MessageT inMessage, void* ioParam) override;
};
