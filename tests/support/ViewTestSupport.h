// A root view standing in for a window (it collects invalidations), and short
// ways to describe panes and views.
#pragma once

#include <QImage>
#include <vector>

#include "LView.h"
#include "QDPort.h"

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

// A root with pixels, for the panes that draw; it also keeps the regions it is told to redraw.
struct DrawingRoot : RootView {
    DrawingRoot(SInt16 w, SInt16 h) : RootView(w, h), image(w, h, QImage::Format_RGB32) {
        image.fill(Qt::white);
        port = CreatePortForImage(&image);
    }
    ~DrawingRoot() override {
        DeleteAllSubPanes();
        if (lastRgn != nullptr) DisposeRgn(lastRgn);
        DisposePort(port);
    }
    GrafPtr GetMacPort() const override { return port; }
    void InvalPortRgn(RgnHandle rgn) override {
        Rect r;
        GetRegionBounds(rgn, &r);
        regions.push_back(r);
        if (lastRgn != nullptr) DisposeRgn(lastRgn);
        lastRgn = NewRgn();
        CopyRgn(rgn, lastRgn);
    }
    QImage image;
    GrafPtr port;
    std::vector<Rect> regions;
    RgnHandle lastRgn = nullptr;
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
