/*
 * Keeps a text's frame and drawing in step with its contents. SetDescriptor stores the new text
 * and, if mResizeToFit is set, lets ResizeToFit measure it and adjust the frame; DrawSelf shortens
 * and dims on copies, leaving the stored text and traits alone.
 */
#include "CStaticText.h"

#include "TextUtils.h"
#include "UTextTraits.h"

CStaticText::CStaticText(LStream* inStream) : LStaticText(inStream) {}

CStaticText::CStaticText(const SPaneInfo& inPaneInfo, ConstStringPtr inText, ResIDT inTextTraits)
    : LStaticText(inPaneInfo, inText, inTextTraits) {}

void CStaticText::SetDescriptor(ConstStringPtr inText) {
    Str255 current;
    GetDescriptor(current);
    const bool changed = !EqualString(current, inText, false, true);
    if (changed) {
        // Invalidates the old frame before it can shrink; the refresh after resizing covers the
        // new one.
        Refresh();
    }
    LStaticText::SetDescriptor(inText);
    if (mResizeToFit) {
        ResizeToFit();
        if (changed) {
            Refresh();
        }
    }
}

void CStaticText::ResizeToFit() {
    FocusDraw();
    // The traits must be in the port before measuring, since TextWidth uses the port's font.
    const SInt16 just = UTextTraits::SetPortTextTraits(mTextTraitsID);
    const SInt16 width = ::TextWidth(mText.data(), 0, SInt16(mText.size() > 255 ? 255 : mText.size()));
    SInt32 d = width + 4 - mFrameSize.width;
    if (d % 2 != 0) {
        // An even change halves exactly for centred text: width 97 in a frame of 90 needs 11,
        // becomes 12, and the pane moves left by 6.
        d += d > 0 ? 1 : -1;  // even, away from zero
    }
    ResizeFrameBy(SInt16(d), 0, true);
    if (just == teFlushRight) {
        // Moving back by the whole change keeps the right edge in place.
        MoveBy(-d, 0, true);
    } else if (just == teCenter) {
        MoveBy(-d / 2, 0, true);
    }
}

void CStaticText::DrawSelf() {
    Rect frame;
    CalcLocalFrameRect(frame);
    const TextTraitsRecord traits = UTextTraits::Load(mTextTraitsID);
    UTextTraits::SetPortTextTraits(traits);
    RGBColor color = traits.color;
    if (mDimWhenInactive && !IsActive()) {
        UTextDrawing::DimTextColor(color);
    }
    ::RGBForeColor(&color);
    Str255 text;
    PString::Assign(text, mText);
    if (mTruncation != -1 && ::StringWidth(text) > frame.right - frame.left - 2) {
        TruncString(SInt16(frame.right - frame.left - 2), text, SInt16(mTruncation));
    }
    UTextDrawing::DrawWithJustification(text + 1, text[0], frame, traits.justification);
}
