// Reading panes and views from the object stream of a view resource.
#include "LException.h"
#include "LPane.h"
#include "LStream.h"
#include "LView.h"

namespace {

// What a view resource may give: offsets, image sizes and scroll positions far
// beyond any screen, yet small enough that a pane's location (its offset plus
// its super view's image location, less a scroll position, at any depth) is
// always held in 32 bits.
constexpr SInt64 kMaxViewOffset = SInt64(1) << 24;
constexpr SInt64 kMaxViewLocation = SInt64(1) << 28;

void Require(bool inSound) {
    if (!inSound) Throw_(err_BadObjectStream);
}

bool Within(SInt64 inValue, SInt64 inLimit) { return inValue >= -inLimit && inValue <= inLimit; }

}  // namespace

SPaneInfo LPane::ReadPaneInfo(LStream& inStream) {
    SPaneInfo info;
    UInt8 visible = 0, enabled = 0, left = 0, top = 0, right = 0, bottom = 0;
    SInt32 superView = 0;
    inStream >> info.paneID >> info.width >> info.height >> visible >> enabled >> left >> top >> right >> bottom >>
        info.left >> info.top >> info.userCon >> superView;
    info.visible = visible != 0;
    info.enabled = enabled != 0;
    info.bindings = {left != 0, top != 0, right != 0, bottom != 0};
    info.superView = superView == -1 ? LView::GetDefaultView() : nullptr;
    Require(info.width >= 0 && info.height >= 0);
    Require(Within(info.left, kMaxViewOffset) && Within(info.top, kMaxViewOffset));
    if (info.superView != nullptr) {
        SPoint32 image;
        info.superView->GetImageLocation(image);
        Require(Within(SInt64(image.h) + info.left, kMaxViewLocation) &&
                Within(SInt64(image.v) + info.top, kMaxViewLocation));
    }
    return info;
}

LPane::LPane(LStream* inStream) { InitPane(ReadPaneInfo(*inStream)); }

SViewInfo LView::ReadViewInfo(LStream& inStream) {
    SViewInfo info;
    inStream >> info.imageSize.width >> info.imageSize.height >> info.scrollPos.h >> info.scrollPos.v >>
        info.scrollUnit.h >> info.scrollUnit.v >> info.reconcileOverhang;
    Require(info.imageSize.width >= 0 && info.imageSize.height >= 0);
    Require(info.imageSize.width <= kMaxViewOffset && info.imageSize.height <= kMaxViewOffset);
    Require(Within(info.scrollPos.h, kMaxViewOffset) && Within(info.scrollPos.v, kMaxViewOffset));
    Require(info.scrollUnit.h <= kMaxViewOffset && info.scrollUnit.v <= kMaxViewOffset);
    if (info.scrollUnit.h < 1) info.scrollUnit.h = 1;  // centring and scroll bars divide by them
    if (info.scrollUnit.v < 1) info.scrollUnit.v = 1;
    return info;
}

LView::LView(LStream* inStream) : LPane(inStream) { InitView(ReadViewInfo(*inStream)); }
