/*
 * Scales a caption for printing: SetResolution stretches the frame's height and DrawSelf enlarges
 * the font to match.
 */
#include "CPrintingCaption.h"

#include "UTextTraits.h"

int CPrintingCaption::SetResolution(int inDPI) {
    // Relative to the previous resolution: going from 72 to 144 adds 16 to a height of 16, and a
    // second 144 adds nothing.
    const double scale = double(inDPI) / double(mResolution);
    mResolution = inDPI;
    const int dh = int(scale * mFrameSize.height - mFrameSize.height);
    if (dh != 0) {
        ResizeFrameBy(0, SInt16(dh), false);
    }
    return dh;
}

void CPrintingCaption::DrawSelf() {
    TextTraitsRecord traits = UTextTraits::Load(mTextTraitsID);
    // Trait sizes count as 72 dpi, so size 12 at 300 dpi becomes 50.
    traits.size = SInt16(SInt32(traits.size) * mResolution / 72);
    UTextTraits::SetPortTextTraits(traits);
    Rect frame;
    CalcLocalFrameRect(frame);
    UTextDrawing::DrawWithJustification(reinterpret_cast<const unsigned char*>(mText.data()), SInt32(mText.size()),
                                        frame, traits.justification);
}
