/*
 * Paints one colour inside a frame and, on a click, asks for another, which it stores, redraws and
 * announces.
 */
#include "CColorSwatch.h"

#include "ColorPicker.h"
#include "QDGuards.h"

namespace {

// One picker serves all swatches; null means the system dialog.
CColorSwatch::Picker sPicker = nullptr;

}  // namespace

CColorSwatch::CColorSwatch(const SPaneInfo& inPaneInfo, MessageT inValueMessage)
    : LControl(inPaneInfo, inValueMessage) {}

CColorSwatch::CColorSwatch(LStream* inStream) : LControl(inStream) {}

void CColorSwatch::SetSwatchColor(const RGBColor& inColor) {
    if (inColor == mColor) return;
    mColor = inColor;
    Refresh();
}

void CColorSwatch::SetPicker(Picker inPicker) { sPicker = inPicker; }

void CColorSwatch::DrawSelf() {
    StColorPenState state;
    StColorPenState::Normalize();
    Rect frame;
    CalcLocalFrameRect(frame);
    FrameRect(&frame);
    InsetRect(&frame, 1, 1);
    RGBForeColor(&mColor);
    PaintRect(&frame);
}

// The pick works on a copy, so cancelling leaves mColor alone. A confirmed pick broadcasts even
// when the colour is unchanged.
void CColorSwatch::HotSpotResult(SInt16) {
    RGBColor colour = mColor;
    const bool picked = sPicker != nullptr ? sPicker(colour) : GetColor(mColor, colour);
    if (!picked) return;
    SetSwatchColor(colour);
    BroadcastValueMessage();
}
