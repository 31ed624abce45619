// The Qt side of the drawing ports: a port draws into a QImage's pixels itself
// (exact pixels, the fast path for windows' backing images and offscreen images),
// or through a QPainter on any other paint device (a printer, a PDF).
#pragma once

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <memory>
#include <vector>

#include "QuickDraw.h"

class PictRecorder;

// What a RgnHandle points at: local coordinates, one pixel a unit.
struct MacRegion {
    QRegion rgn;
};

// What a PolyHandle points at: the vertices in the order they were drawn.
struct MacPolygon {
    std::vector<Point> points;
};

// A port's pixels as CopyBits names them: always the owning port's current image.
struct PixMap {
    GrafPort* owner = nullptr;  // the port whose pixels these are
};

// One drawing port. Local coordinates: device pixel (0, 0) is local
// (portRect.left, portRect.top).
struct GrafPort {
    GrafPort();
    ~GrafPort();
    GrafPort(const GrafPort&) = delete;
    GrafPort& operator=(const GrafPort&) = delete;

    // The pixels, made on first use for an offscreen image; nullptr for painter ports
    // or when they cannot be made.
    QImage* Pixels();
    bool HasPixels() const { return image != nullptr || ownedImage != nullptr; }
    int DeviceWidth() const;
    int DeviceHeight() const;
    int dx() const { return -portRect.left; }  // local h + dx = device x
    int dy() const { return -portRect.top; }
    // The clip region in device pixels, cut to the device. Every shape asks for it,
    // so the answer is kept until the clip, the origin or the device changes.
    const QRegion& DeviceClip() const;

    QImage* image = nullptr;             // pixels owned elsewhere
    std::unique_ptr<QImage> ownedImage;  // an offscreen image's pixels
    SDimension32 lazySize;               // size of pixels not made yet
    bool isOffscreen = false;
    QPainter* painter = nullptr;  // painter ports
    std::unique_ptr<QPainter> ownedPainter;
    int painterWidth = 0;
    int painterHeight = 0;

    Rect portRect;
    QPoint globalOrigin;  // where device pixel (0, 0) is on the desktop (a window's content corner)
    QRegion clip;         // local coordinates
    PenState pen;
    SInt16 penHidden = 0;
    RGBColor fg{0, 0, 0};
    RGBColor bk{0xFFFF, 0xFFFF, 0xFFFF};
    RGBColor hiliteColor{0xB5B5, 0xD5D5, 0xFFFF};
    bool hiliteNext = false;
    SInt16 txFont = 0;
    SInt16 txSize = 0;
    SInt16 txFace = 0;
    SInt16 txMode = srcOr;
    Fixed chExtra = 0;
    PixMap pixMap;
    std::unique_ptr<PictRecorder> picture;  // an open picture records here
    char** pictureHandle = nullptr;         // and ClosePicture fills this handle
    std::unique_ptr<QRegion> openRgn;       // a region being built
    QRect openRgnArea;                      // where the shapes collected into it are taken (local)
    MacPolygon* openPoly = nullptr;         // a polygon being built

private:
    struct SDeviceClipCache {
        bool valid = false;
        QRegion clip;  // local, as it was when the answer was made (shares the port's while unchanged)
        QPoint offset;
        QSize device;
        QRegion answer;
    };
    mutable SDeviceClipCache mDeviceClip;
};

// A port over an image owned by the caller, who keeps it alive and unmoved
// while the port lives. Device pixel (0, 0) is local (0, 0). An image that is
// not 32 bits a pixel is converted in place first.
CGrafPtr CreatePortForImage(QImage* image);
// A port over any paint device: a QImage gets the pixel path; other devices are
// drawn with a painter the port holds until DisposePort.
CGrafPtr CreatePortForDevice(QPaintDevice* device);
// A port over a painter the caller has begun (and ends after DisposePort).
CGrafPtr CreatePortForPainter(QPainter* painter, int width, int height);
// Points the port at other pixels of the same kind (a window's backing image
// that was remade at a new size); the drawing state stays.
void SetPortImage(CGrafPtr port, QImage* image);

// Tells a window's port where its content lies on the desktop, for
// GlobalToLocal and LocalToGlobal (global (0, 0) is the main display's corner).
void SetPortGlobalOrigin(CGrafPtr port, SInt16 h, SInt16 v);

// The pixels of a pixmap (an offscreen world's, made on demand), or nullptr.
QImage* PixMapImage(const PixMap* pixels);
const QRegion& RgnToQRegion(RgnHandle rgn);
// OpenRgn for a region that is only drawn into the current port: shapes are
// collected only within localArea, so one far larger than the port costs what
// its part in the area costs.
void OpenRgnWithin(const QRect& localArea);
void SetRgnFromQRegion(RgnHandle rgn, const QRegion& region);

namespace QDState {
void SetError(OSErr err);  // what QDError answers next
}  // namespace QDState

namespace QDColor {
QRgb ToQRgb(const RGBColor& c);
RGBColor FromQRgb(QRgb rgb);
}  // namespace QDColor
