// A root view standing in for a window: it collects invalidations in port
// coordinates, and one kind may draw into an offscreen image; and short ways to
// describe panes and views.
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

// A root that is given its pixels only when a test asks (GiveImage).
struct TestRootView : RootView {
    using RootView::RootView;
    ~TestRootView() override {
        DeleteAllSubPanes();
        if (port != nullptr) {
            DisposePort(port);
        }
    }
    GrafPtr GetMacPort() const override { return port; }
    void GiveImage() {
        image = QImage(mFrameSize.width, mFrameSize.height, QImage::Format_RGB32);
        image.fill(Qt::white);
        port = CreatePortForImage(&image);
    }
    QImage image;
    GrafPtr port = nullptr;
};

inline SPaneInfo PaneAt(LView* super, PaneIDT id, SInt32 left, SInt32 top, SInt16 width, SInt16 height,
                        SBooleanRect bindings = {}) {
    SPaneInfo info;
    info.paneID = id;
    info.left = left;
    info.top = top;
    info.width = width;
    info.height = height;
    info.bindings = bindings;
    info.superView = super;
    return info;
}

inline SViewInfo ImageOf(SInt32 width, SInt32 height, SInt32 unitH = 1, SInt32 unitV = 1) {
    SViewInfo info;
    info.imageSize = {width, height};
    info.scrollUnit = {unitH, unitV};
    return info;
}
