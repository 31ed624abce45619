// A control showing one colour; a click lets the user pick another through
// the colour picker. The pen colour dialog keeps the custom pen colour in one.
#pragma once

#include "LControl.h"

class CColorSwatch : public LControl {
public:
    static constexpr ClassIDT class_ID = FourCC("CSwa");

    // Asks the user for a colour, starting from ioColor; false when cancelled.
    using Picker = bool (*)(RGBColor& ioColor);

    CColorSwatch(const SPaneInfo& inPaneInfo, MessageT inValueMessage);
    explicit CColorSwatch(LStream* inStream);  // control data

    void SetSwatchColor(const RGBColor& inColor);
    RGBColor GetSwatchColor() const { return mColor; }
    void DrawSelf() override;

    // nullptr returns to the system's colour dialog.
    static void SetPicker(Picker inPicker);

protected:
    void HotSpotResult(SInt16 inHotSpot) override;

private:
    RGBColor mColor{0, 0, 0};
};
