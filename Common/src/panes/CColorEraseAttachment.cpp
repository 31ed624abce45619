/*
 * Reads a colour erase whose foreground and background can each be overridden by an 8-bit triple
 * that follows the base class's own data in the stream.
 */
#include "CColorEraseAttachment.h"

#include "LStream.h"

RGBColor ConvertColorVals(unsigned char inRed, unsigned char inGreen, unsigned char inBlue) {
    return RGBColor{UInt16(inRed * 257), UInt16(inGreen * 257), UInt16(inBlue * 257)};
}

CColorEraseAttachment::CColorEraseAttachment(const RGBColor& inForeColor, const RGBColor& inBackColor)
    : LColorEraseAttachment(inForeColor, inBackColor) {}

CColorEraseAttachment::CColorEraseAttachment(LStream* inStream) : LColorEraseAttachment(inStream) {
    for (RGBColor* color : {&mForeColor, &mBackColor}) {
        // The triple is consumed even when its flag is 0, keeping the stream in step.
        UInt8 use = 0, r = 0, g = 0, b = 0;
        *inStream >> use >> r >> g >> b;
        if (use != 0) {
            *color = ConvertColorVals(r, g, b);
        }
    }
}
