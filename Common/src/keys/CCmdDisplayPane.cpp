/*
 * Builds and draws the label that shows a button's shortcut. The constructor hands the CStaticText
 * base a frame from MakePaneInfo and a text from TitleFor, and notes once whether the control is
 * enabled. DrawSelf later picks the patch colour by that flag and paints patch and text itself.
 */
#include "CCmdDisplayPane.h"

#include <string>

#include "LControl.h"
#include "LView.h"
#include "QDGuards.h"
#include "TextUtils.h"
#include "UTextTraits.h"

namespace {
constexpr ResIDT kLabelTextTraits = 7900;
constexpr SInt16 kLabelWidth = 44;  // "Ctrl+W" at the system font's size
constexpr SInt16 kLabelHeight = 18;

// The title lives in one static buffer, so the reference outlives the call, but the next call
// overwrites it.
Str255& TitleFor(unsigned char inKey) {
    static Str255 title;
    MakeTitle(inKey, title);
    return title;
}
}  // namespace

void MakeTitle(unsigned char inKey, Str255 outTitle) {
    const unsigned char key = (inKey >= 'a' && inKey <= 'z') ? static_cast<unsigned char>(inKey - 'a' + 'A') : inKey;
    PString::Assign(outTitle, std::string("Ctrl+") + char(key));
}

SPaneInfo MakePaneInfo(LView* inSuperView, LControl* inControl, int inPlacement) {
    SPaneInfo info;
    info.paneID = 0;
    info.width = kLabelWidth;
    info.height = kLabelHeight;
    info.visible = true;
    info.enabled = true;
    info.bindings = {};
    info.userCon = 0;
    info.superView = inSuperView;
    Rect control;
    inControl->CalcPortFrameRect(control);
    SPoint32 super;
    inSuperView->GetFrameLocation(super);
    auto* button = dynamic_cast<LPushButton*>(inControl);
    // A default button shifts its label 3 pixels right and down, in either placement.
    const SInt32 inset = (button != nullptr && button->IsDefaultButton()) ? 3 : 0;
    SInt32 left, top;
    if (inPlacement != 0) {
        // A control from 100 to 180 across puts the label's left edge at 100 + (80 - 44) / 2 = 118
        // in the port; taking off super.h turns that into the super view's frame.
        left = control.left + ((control.right - control.left - kLabelWidth) / 2) - super.h + inset;
        top = control.bottom - super.v + inset + 1;
    } else {
        left = control.left - kLabelWidth - super.h + inset + 10;
        top = control.top - kLabelHeight - super.v + inset + 10;
    }
    // In the super view's frame; its image may be scrolled.
    SPoint32 scroll;
    inSuperView->GetScrollPosition(scroll);
    // The cut at 0 is against the frame's edge, so it comes before the scroll is added: left -6
    // with scroll 20 gives 20, not 14.
    info.left = (left < 0 ? 0 : left) + scroll.h;
    info.top = (top < 0 ? 0 : top) + scroll.v;
    return info;
}

RGBColor PercentRGBs(int inRed, int inGreen, int inBlue) {
    // Multiplying before dividing keeps the fraction: 26 percent gives 1703910 / 100 = 17039.
    // Arguments run from 0 to 100.
    return RGBColor{UInt16(inRed * 65535 / 100), UInt16(inGreen * 65535 / 100), UInt16(inBlue * 65535 / 100)};
}

CCmdDisplayPane::CCmdDisplayPane(LView* inSuperView, LControl* inControl, unsigned char inKey, int inPlacement)
    : CStaticText(MakePaneInfo(inSuperView, inControl, inPlacement), TitleFor(inKey), kLabelTextTraits),
      mControlEnabled(inControl->IsEnabled()) {
    mTruncation = -1;
}

void CCmdDisplayPane::DrawSelf() {
    StColorPenState saved;
    static RGBColor backCol;
    backCol = mControlEnabled ? PercentRGBs(26, 13, 71) : PercentRGBs(60, 60, 60);
    ::RGBBackColor(&backCol);
    Rect frame;
    CalcLocalFrameRect(frame);
    ::EraseRoundRect(&frame, 4, 4);
    // Light text on the dark patch, whatever colour the theme gives text.
    TextTraitsRecord traits = UTextTraits::Load(kLabelTextTraits);
    traits.color = RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
    UTextTraits::SetPortTextTraits(traits);
    Str255 text;
    GetDescriptor(text);
    UTextDrawing::DrawWithJustification(text + 1, text[0], frame, teCenter);
}
