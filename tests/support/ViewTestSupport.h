// A root view standing in for a window (it collects invalidations), and short
// ways to describe panes and views.
#pragma once

#include <vector>

#include "LView.h"

struct RootView : LView {
    RootView(SInt16 width, SInt16 height) {
        mFrameSize = {width, height};
        mImageSize = {width, height};
        CalcPortOrigin();
        Show();
        Activate();
    }
    ~RootView() override { DeleteAllSubPanes(); }
    void InvalPortRect(const Rect* r) override { invalidated.push_back(*r); }
    std::vector<Rect> invalidated;
};

inline SPaneInfo PaneIn(LView* super, SInt32 left, SInt32 top, SInt16 width, SInt16 height, PaneIDT id = 0) {
    SPaneInfo info;
    info.paneID = id;
    info.left = left;
    info.top = top;
    info.width = width;
    info.height = height;
    info.superView = super;
    return info;
}

inline SViewInfo Image(SInt32 width, SInt32 height, SInt32 unitH = 1, SInt32 unitV = 1) {
    SViewInfo info;
    info.imageSize = {width, height};
    info.scrollUnit = {unitH, unitV};
    return info;
}
