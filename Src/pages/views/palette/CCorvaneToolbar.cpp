/*
 * Holds the palette window to a fixed thickness and computes the place that zooming out moves it
 * to. Bounds pass through DoSetBounds, which corrects them before the base class applies them.
 */
#include "CCorvaneToolbar.h"

#include <algorithm>

#include "LStream.h"

CCorvaneToolbar::CCorvaneToolbar(LStream* inStream) : CWindow(inStream) { *inStream >> mMaxWidth >> mMaxHeight; }

void CCorvaneToolbar::FinishCreateSelf() {
    CWindow::FinishCreateSelf();
    Rect content;
    GetGlobalBounds(content);
    DoSetBounds(content);
}

// The smaller current side is the thickness: a 40 by 600 toolbar given 500 by 100 becomes 500 by
// 40. Square bounds count as tall.
void CCorvaneToolbar::DoSetBounds(const Rect& inBounds) {
    const SInt16 thickness = std::min(mFrameSize.width, mFrameSize.height);
    Rect bounds = inBounds;
    if (bounds.right - bounds.left > bounds.bottom - bounds.top) {
        bounds.bottom = SInt16(bounds.top + thickness);
    } else {
        bounds.right = SInt16(bounds.left + thickness);
    }
    CWindow::DoSetBounds(bounds);
}

// On a 1024 by 768 display at the origin, an unlimited toolbar 40 wide gets top 20, left 979,
// right 1019 and bottom 768. Without a display the current content counts as standard, so
// DoSetZoom moves nothing.
bool CCorvaneToolbar::CalcStandardBounds(Rect& outStandard) const {
    GDHandle display = mDisplay != nullptr ? mDisplay : FindHomeDevice();
    Rect content;
    GetGlobalBounds(content);
    if (display == nullptr) {
        outStandard = content;
        return true;
    }
    const Rect& d = display->gdRect;
    const SInt16 anchorTop = SInt16(d.top + 20);
    const SInt16 anchorRight = SInt16(d.right - 5);
    SInt32 width = mFrameSize.width;
    SInt32 height = mFrameSize.height;
    if (width > height) {
        width = anchorRight - d.left;
        if (mMaxWidth >= 0) width = std::min<SInt32>(width, mMaxWidth);
    } else {
        height = d.bottom - anchorTop;
        if (mMaxHeight >= 0) height = std::min<SInt32>(height, mMaxHeight);
    }
    outStandard = Rect{anchorTop, SInt16(anchorRight - width), SInt16(anchorTop + height), anchorRight};
    return ::EqualRect(&outStandard, &content);
}

void CCorvaneToolbar::DoSetZoom(bool inZoomOut) {
    if (!inZoomOut) return;
    Rect standard;
    if (!CalcStandardBounds(standard)) DoSetBounds(standard);
}
