// Reading panes and views from the object stream of a view resource.
#include "LPane.h"
#include "LStream.h"
#include "LView.h"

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
    return info;
}

LPane::LPane(LStream* inStream) {
    InitPane(ReadPaneInfo(*inStream));
}

SViewInfo LView::ReadViewInfo(LStream& inStream) {
    SViewInfo info;
    inStream >> info.imageSize.width >> info.imageSize.height >> info.scrollPos.h >> info.scrollPos.v >>
        info.scrollUnit.h >> info.scrollUnit.v >> info.reconcileOverhang;
    if (info.scrollUnit.h < 1) info.scrollUnit.h = 1;  // centring and scroll bars divide by them
    if (info.scrollUnit.v < 1) info.scrollUnit.v = 1;
    return info;
}

LView::LView(LStream* inStream) : LPane(inStream) {
    InitView(ReadViewInfo(*inStream));
}
