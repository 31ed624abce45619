// A root with pixels for the panes that draw, and panes described by their
// place first, over the root views and helpers of PaneTestSupport.h.
#pragma once

#include <QImage>
#include <vector>

#include "LView.h"
#include "PaneTestSupport.h"
#include "QDPort.h"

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
    return PaneAt(super, id, left, top, width, height);
}
