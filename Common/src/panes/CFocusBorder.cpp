/*
 * Draws the focus ring as a region lying just outside a given box. InitializeFrame puts the border
 * into a superview and sizes it around the box; DrawSelf then asks GetBoxRegion for the ring and
 * paints it, or erases it while mHiding is set. Both use the same region, so hiding clears what
 * showing painted as long as the frame has not moved in between.
 */
#include "CFocusBorder.h"

#include "LView.h"
#include "LWindow.h"

CFocusBorder::CFocusBorder(bool inPlainColor) : mPlainColor(inPlainColor) { LPane::Disable(); }

CFocusBorder::CFocusBorder(LStream* inStream) : LFocusBox(inStream) {}

// Takes the box in port coordinates; subtracting the image's port location gives the image
// coordinates that placement wants. A box 80 wide with its left at 100 gets a border 84 wide whose
// left is at 98 in the port.
void CFocusBorder::InitializeFrame(LView* inSuper, Rect& inPortBox) {
    if (GetSuperView() != inSuper) {
        PutInside(inSuper);
    }
    const SInt32 width = GetBorderWidth();
    ResizeFrameTo(SInt16(inPortBox.right - inPortBox.left + 2 * width),
                  SInt16(inPortBox.bottom - inPortBox.top + 2 * width), false);
    SPoint32 image;
    inSuper->GetImageLocation(image);
    PlaceInSuperImageAt(inPortBox.left - image.h - width, inPortBox.top - image.v - width, false);
}

RgnHandle CFocusBorder::GetBoxRegion(const Rect& inRect) { return InternalBoxRegion(inRect, false); }

namespace {

// The outline of a shape (rounded or not) and of its inset: their overlap cancels into a ring.
RgnHandle RecordRing(const Rect& inRect, bool inRounded, bool inInnerOnly, SInt16 inWidth) {
    // The caller owns the returned region. With inInnerOnly just the inset outline is recorded, so
    // the result is the solid inset rectangle rather than a ring.
    RgnHandle ring = ::NewRgn();
    ::OpenRgn();
    if (!inInnerOnly) {
        if (inRounded) {
            ::FrameRoundRect(&inRect, 4, 4);
        } else {
            ::FrameRect(&inRect);
        }
    }
    Rect inner = inRect;
    ::InsetRect(&inner, inWidth, inWidth);
    ::FrameRect(&inner);
    ::CloseRgn(ring);
    return ring;
}

}  // namespace

RgnHandle CFocusBorder::InternalBoxRegion(const Rect& inRect, bool inInnerOnly) {
    const SInt16 width = SInt16(GetBorderWidth());
    // The notch: the border's corner lies under the window's 16-pixel grow box.
    SInt32 gapH = 0, gapV = 0;
    LView* top = GetSuperView();
    while (top != nullptr && top->GetSuperView() != nullptr) {
        top = top->GetSuperView();
    }
    auto* window = dynamic_cast<LWindow*>(top);
    if (window != nullptr && window->HasAttribute(windAttr_Resizable)) {
        Rect windowFrame, borderFrame;
        window->CalcPortFrameRect(windowFrame);
        CalcPortFrameRect(borderFrame);
        gapH = windowFrame.right - borderFrame.right - 1;
        gapV = windowFrame.bottom - borderFrame.bottom - 1;
        // Only a gap of 1 to 16 pixels counts: a window right edge of 400 and a border right edge
        // of 395 give 4.
        if (gapH <= 0 || gapH >= 17) gapH = 0;
        if (gapV <= 0 || gapV >= 17) gapV = 0;
    }
    const bool notch = gapH >= 1 && gapV >= 1;

    GrafPtr savePort;
    ::GetPort(&savePort);
    if (GrafPtr port = GetMacPort()) {
        ::SetPort(port);
    }
    RgnHandle ring = RecordRing(inRect, true, inInnerOnly, width);
    if (notch) {
        Rect corner = inRect;
        corner.left = SInt16(corner.right - gapH - 16);
        corner.top = SInt16(corner.bottom - gapV - 16);
        RgnHandle cornerRing = RecordRing(corner, false, inInnerOnly, width);
        ::UnionRgn(ring, cornerRing, ring);
        ::OffsetRgn(cornerRing, width, width);
        ::DiffRgn(ring, cornerRing, ring);
        ::DisposeRgn(cornerRing);
    }
    ::SetPort(savePort);
    return ring;
}

void CFocusBorder::DrawSelf() {
    Rect frame;
    CalcLocalFrameRect(frame);
    // Disposed of below, so an override of GetBoxRegion must return a new region on each call.
    RgnHandle region = GetBoxRegion(frame);
    if (mHiding) {
        ::EraseRgn(region);
    } else {
        RGBColor saved;
        ::GetForeColor(&saved);
        const RGBColor color = mPlainColor ? RGBColor{0, 0, 0} : GetFocusAccentColor();
        ::RGBForeColor(&color);
        ::PaintRgn(region);
        ::RGBForeColor(&saved);
    }
    ::DisposeRgn(region);
}

void CFocusBorder::ShowSelf() {
    Draw(nullptr);
    DontRefresh(false);
}

void CFocusBorder::HideSelf() {
    if (FocusDraw()) {
        // Must be cleared again, or the next ordinary draw would erase the ring instead of
        // painting it.
        mHiding = true;
        DrawSelf();
        mHiding = false;
    }
}
