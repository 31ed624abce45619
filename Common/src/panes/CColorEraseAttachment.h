// A colour erase whose colours may also be given as 8-bit triples; the colour
// source of the object column list.
#pragma once

#include "LDrawingAttachments.h"

class CColorEraseAttachment : public LColorEraseAttachment {
public:
    static constexpr ClassIDT class_ID = FourCC("ccEa");
    // The framework's colour-erase data, then for each of foreground and background a flag
    // byte and an 8-bit triple that replaces the colour when the flag is nonzero.
    explicit CColorEraseAttachment(LStream* inStream);
    CColorEraseAttachment(const RGBColor& inForeColor, const RGBColor& inBackColor);
};

// Each 8-bit value v becomes the 16-bit component v * 257.
RGBColor ConvertColorVals(unsigned char inRed, unsigned char inGreen, unsigned char inBlue);
