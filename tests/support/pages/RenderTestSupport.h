// Offscreen canvases, small pages and backdrop pictures for the renderer tests.
#pragma once

#include <QImage>
#include <memory>

#include "CBoardMetrics.h"
#include "CPenList.h"
#include "CPicRef.h"
#include "LGWorld.h"
#include "QDGuards.h"
#include "QDPort.h"

namespace RenderTest {

// A white offscreen image that is the current port while the canvas lives.
class Canvas {
public:
    Canvas(SInt16 width, SInt16 height) : mWorld(Rect{0, 0, height, width}), mSaver(mWorld.GetMacGWorld()) {}
    UInt32 At(int x, int y) { return mWorld.GetMacGWorld()->Pixels()->pixel(x, y) & 0xFFFFFFu; }
    QImage& Image() { return *mWorld.GetMacGWorld()->Pixels(); }
    LGWorld& World() { return mWorld; }
    int Count(UInt32 rgb) {
        int n = 0;
        QImage& image = Image();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFFu) == rgb;
        return n;
    }

private:
    LGWorld mWorld;
    StGrafPortSaver mSaver;
};

// A page of 1000 x 1000 units on a 10-inch board without pen size: pens are
// width level + 1 pixels wide, and 10 units are one pixel at 100 x 100.
inline std::unique_ptr<CPenList> SquarePage() {
    auto page = std::make_unique<CPenList>(0, 0);
    page->SetMetrics(CBoardMetrics(1000, 1000, 10.0, 10.0, 0.0, false));
    return page;
}

inline CPenPosition Pen(SInt32 x, SInt32 y, bool down, SInt32 kind, SInt32 level = 0, RGBColor colour = {}) {
    CPenPosition p;
    p.mX = x;
    p.mY = y;
    p.mPenDown = down;
    p.mPenKind = kind;
    p.mWidthLevel = level;
    p.mColor = colour;
    return p;
}

// A straight stroke from (x0, y) to (x1, y), closed by its pen-up sample.
inline void AddLine(CPenList& page, SInt32 x0, SInt32 x1, SInt32 y, SInt32 kind, SInt32 level = 0, RGBColor colour = {},
                    float nibInches = 0.0f) {
    CPenPosition a = Pen(x0, y, true, kind, level, colour);
    CPenPosition b = Pen(x1, y, true, kind, level, colour);
    CPenPosition c = Pen(x1, y, false, kind, level, colour);
    a.mPenWidth = b.mPenWidth = c.mPenWidth = nibInches;
    page.AddPenPosition(a);
    page.AddPenPosition(b);
    page.AddPenPosition(c);
}

// A picture of one colour filling its frame.
inline CPicRef SolidPicture(SInt16 width, SInt16 height, RGBColor colour) {
    const Rect frame{0, 0, height, width};
    LGWorld host(frame);
    StGrafPortSaver saver(host.GetMacGWorld());
    PicHandle picture = OpenPicture(&frame);
    RGBForeColor(&colour);
    PaintRect(&frame);
    ClosePicture();
    return CPicRef(new CPicHandle(picture, false, false, false));
}

// A sky, a sun and a hill, as a picture of 320 x 240.
inline CPicRef Landscape() {
    const Rect frame{0, 0, 240, 320};
    LGWorld host(frame);
    StGrafPortSaver saver(host.GetMacGWorld());
    PicHandle picture = OpenPicture(&frame);
    const RGBColor sky{0xB0B0, 0xD8D8, 0xFFFF}, sun{0xFFFF, 0xD0D0, 0x2020}, hill{0x6060, 0xB0B0, 0x6060};
    RGBForeColor(&sky);
    PaintRect(&frame);
    const Rect sunRect{20, 230, 80, 290};
    RGBForeColor(&sun);
    PaintOval(&sunRect);
    const Rect hillRect{150, -80, 400, 400};
    RGBForeColor(&hill);
    PaintOval(&hillRect);
    ClosePicture();
    return CPicRef(new CPicHandle(picture, false, false, false));
}

inline UInt32 Rgb(RGBColor c) { return UInt32(c.red >> 8) << 16 | UInt32(c.green >> 8) << 8 | UInt32(c.blue >> 8); }

}  // namespace RenderTest
