/*
 * Builds and disposes of ports, holds each thread's current port, and reads or changes that port's
 * drawing state. A port's size and pixels come from a borrowed image, or else from an image of its
 * own made on first use; a painter port has only a stated size. Creating a port over an image,
 * device or painter sets that source first and then fits portRect to it. The pen, colour, clip and
 * origin setters need a current port and do nothing without one.
 */
#include "QDPort.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>

#include "PictRecorder.h"
#include "PictRegions.h"

namespace {

// Each thread draws into ports of its own (export renders pages on worker threads), so the
// drawing state is the thread's.
thread_local GrafPtr gCurrentPort = nullptr;
thread_local GDHandle gCurrentDevice = nullptr;
thread_local OSErr gLastError = noErr;

// A clip region that holds every 16-bit coordinate.
QRegion WideOpen() { return QRegion(-32767, -32767, 65534, 65534); }

}  // namespace

namespace QDState {
void SetError(OSErr err) { gLastError = err; }
}  // namespace QDState

GrafPort::GrafPort() : clip(WideOpen()) {
    pixMap.owner = this;
    pen.pnPat = QDPatterns::kBlack;
    // Selections are shown in the desktop's highlight colour when there is a desktop.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        hiliteColor = QDColor::FromQRgb(QGuiApplication::palette().color(QPalette::Highlight).rgb());
    }
}

GrafPort::~GrafPort() {
    // The state calls on this thread then find no current port and return, instead of reaching
    // into freed memory.
    if (gCurrentPort == this) gCurrentPort = nullptr;
}

// Borrowed pixels win over the port's own, and those win over making new ones. A painter port with
// neither gets nullptr, so callers must test for it.
QImage* GrafPort::Pixels() {
    if (image != nullptr) return image;
    if (ownedImage != nullptr) return ownedImage.get();
    if (!isOffscreen || lazySize.width <= 0 || lazySize.height <= 0) return nullptr;
    auto made = std::make_unique<QImage>(lazySize.width, lazySize.height, QImage::Format_RGB32);
    if (made->isNull()) {
        gLastError = memFullErr;
        return nullptr;
    }
    // The fill takes the background colour at the moment of first use, which may differ from the
    // one set when the world was resized.
    made->fill(QDColor::ToQRgb(bk));
    ownedImage = std::move(made);
    return ownedImage.get();
}

// Looks at the sources in the same order as Pixels but makes nothing, so a resized world answers
// its new size from lazySize while it has no image.
int GrafPort::DeviceWidth() const {
    if (image != nullptr) return image->width();
    if (ownedImage != nullptr) return ownedImage->width();
    if (isOffscreen) return lazySize.width;
    return painterWidth;
}

int GrafPort::DeviceHeight() const {
    if (image != nullptr) return image->height();
    if (ownedImage != nullptr) return ownedImage->height();
    if (isOffscreen) return lazySize.height;
    return painterHeight;
}

// The reference is to the cache, which a later call overwrites if the clip, origin or device size
// has changed; copy the region to keep it longer. With portRect.left 10 the offset is -10, so a
// clip starting at local 10 starts at device pixel 0.
const QRegion& GrafPort::DeviceClip() const {
    const QSize size(DeviceWidth(), DeviceHeight());
    const QPoint offset(dx(), dy());
    SDeviceClipCache& cache = mDeviceClip;
    // A clip that was not reassigned shares the cached copy's data, which compares at once.
    if (cache.valid && cache.offset == offset && cache.device == size && cache.clip == clip) return cache.answer;
    const QRect device(QPoint(0, 0), size);
    // With one rectangle or none, rectangle arithmetic gives the answer without a region
    // intersection. An empty clip has an empty bounding rectangle and so stays empty.
    if (clip.rectCount() <= 1)
        cache.answer = QRegion(clip.boundingRect().translated(offset) & device);
    else
        cache.answer = clip.translated(offset).intersected(device);
    cache.clip = clip;
    cache.offset = offset;
    cache.device = size;
    cache.valid = true;
    return cache.answer;
}

namespace QDColor {
QRgb ToQRgb(const RGBColor& c) { return qRgb(c.red >> 8, c.green >> 8, c.blue >> 8); }
// Multiplying by 0x0101 repeats the byte in both halves, so 0xB5 becomes 0xB5B5 and 0xFF becomes
// the full 0xFFFF. ToQRgb takes the high byte, which brings the same 8-bit value back.
RGBColor FromQRgb(QRgb rgb) {
    return RGBColor{UInt16(qRed(rgb) * 0x0101), UInt16(qGreen(rgb) * 0x0101), UInt16(qBlue(rgb) * 0x0101)};
}
}  // namespace QDColor

// --- Making ports ------------------------------------------------------------

namespace {
// Puts the origin at (0, 0) and caps the sides at 32767, since a width of 40000 would otherwise
// wrap to -25536 in a 16-bit edge. The port's device size must be set before the call.
void FitPortRect(GrafPort& port) {
    port.portRect =
        Rect{0, 0, SInt16(std::min(port.DeviceHeight(), 32767)), SInt16(std::min(port.DeviceWidth(), 32767))};
}
}  // namespace

CGrafPtr CreatePortForImage(QImage* image) {
    auto* port = new GrafPort;
    SetPortImage(port, image);
    return port;
}

void SetPortImage(CGrafPtr port, QImage* image) {
    if (port == nullptr) return;
    // Conversion replaces the contents of the caller's own QImage, so addresses taken from its old
    // pixels no longer hold.
    if (image != nullptr && image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32 &&
        image->format() != QImage::Format_ARGB32_Premultiplied) {
        *image = image->convertToFormat(QImage::Format_RGB32);
    }
    // FitPortRect resets the origin, so it is saved here and put back below. With left 10 and a
    // new image 300 wide, the rectangle runs from 10 to 310.
    const SInt16 left = port->portRect.left;
    const SInt16 top = port->portRect.top;
    port->image = image;
    FitPortRect(*port);
    OffsetRect(&port->portRect, left, top);
}

CGrafPtr CreatePortForDevice(QPaintDevice* device) {
    if (device == nullptr) return nullptr;
    if (device->devType() == QInternal::Image) return CreatePortForImage(static_cast<QImage*>(device));
    auto* port = new GrafPort;
    port->ownedPainter = std::make_unique<QPainter>(device);
    port->painter = port->ownedPainter.get();
    port->painterWidth = device->width();
    port->painterHeight = device->height();
    port->painter->setRenderHint(QPainter::Antialiasing, false);
    port->painter->setRenderHint(QPainter::TextAntialiasing, false);
    FitPortRect(*port);
    return port;
}

CGrafPtr CreatePortForPainter(QPainter* painter, int width, int height) {
    if (painter == nullptr) return nullptr;
    auto* port = new GrafPort;
    port->painter = painter;
    port->painterWidth = width;
    port->painterHeight = height;
    FitPortRect(*port);
    return port;
}

CGrafPtr CreateNewPort() { return new GrafPort; }

void DisposePort(CGrafPtr port) { delete port; }

// The port only borrows the pixels, so this must be called again once the owner has replaced or
// freed its image. Taking the owner's rectangle as well keeps local coordinates on the same pixels
// in both ports. A null pixmap drops the borrowed image but leaves the rectangle alone.
void SetPortPix(CGrafPtr port, PixMapHandle pixels) {
    if (port == nullptr) return;
    if (pixels == nullptr || pixels->owner == nullptr) {
        port->image = nullptr;
        return;
    }
    port->image = pixels->owner->Pixels();
    port->portRect = pixels->owner->portRect;
}

PixMapHandle GetPortPixMap(CGrafPtr port) { return port != nullptr ? &port->pixMap : nullptr; }

const BitMap* GetPortBitMapForCopyBits(CGrafPtr port) { return GetPortPixMap(port); }

Rect* GetPortBounds(CGrafPtr port, Rect* bounds) {
    if (bounds != nullptr) *bounds = port != nullptr ? port->portRect : Rect{};
    return bounds;
}

QImage* PixMapImage(const PixMap* pixels) {
    return pixels != nullptr && pixels->owner != nullptr ? pixels->owner->Pixels() : nullptr;
}

OSErr QDError() { return gLastError; }

// --- Current port ------------------------------------------------------------

void GetPort(GrafPtr* port) {
    if (port != nullptr) *port = gCurrentPort;
}

void SetPort(GrafPtr port) { gCurrentPort = port; }

GrafPtr GetQDPort() { return gCurrentPort; }

void GetGWorld(CGrafPtr* port, GDHandle* device) {
    if (port != nullptr) *port = gCurrentPort;
    if (device != nullptr) *device = gCurrentDevice;
}

void SetGWorld(CGrafPtr port, GDHandle device) {
    gCurrentPort = port;
    gCurrentDevice = device;
}

// Renumbers the top left corner without moving pixels or changing the size. The clip keeps its
// local numbers, so when left goes from 0 to 10, a clip edge at local 10 moves from device pixel
// 10 to 0.
void SetOrigin(SInt16 h, SInt16 v) {
    if (gCurrentPort == nullptr) return;
    Rect& r = gCurrentPort->portRect;
    OffsetRect(&r, SInt16(h - r.left), SInt16(v - r.top));
}

void SetPortGlobalOrigin(CGrafPtr port, SInt16 h, SInt16 v) {
    if (port != nullptr) port->globalOrigin = QPoint(h, v);
}

// With the content corner at 100 across and portRect.left 10, global 130 becomes 130 - 100 + 10 =
// 40, and LocalToGlobal turns 40 back into 130.
void GlobalToLocal(Point* pt) {
    if (gCurrentPort == nullptr || pt == nullptr) return;
    pt->h = SInt16(pt->h - gCurrentPort->globalOrigin.x() + gCurrentPort->portRect.left);
    pt->v = SInt16(pt->v - gCurrentPort->globalOrigin.y() + gCurrentPort->portRect.top);
}

void LocalToGlobal(Point* pt) {
    if (gCurrentPort == nullptr || pt == nullptr) return;
    pt->h = SInt16(pt->h - gCurrentPort->portRect.left + gCurrentPort->globalOrigin.x());
    pt->v = SInt16(pt->v - gCurrentPort->portRect.top + gCurrentPort->globalOrigin.y());
}

// --- Clip ----------------------------------------------------------------------

void ClipRect(const Rect* r) {
    if (gCurrentPort == nullptr || r == nullptr) return;
    gCurrentPort->clip = PictRectRegion(*r);
}

void GetClip(RgnHandle rgn) {
    if (gCurrentPort != nullptr && rgn != nullptr) rgn->rgn = gCurrentPort->clip;
}

void SetClip(RgnHandle rgn) {
    if (gCurrentPort != nullptr && rgn != nullptr) gCurrentPort->clip = rgn->rgn;
}

// --- Pen -----------------------------------------------------------------------

void PenNormal() {
    if (gCurrentPort == nullptr) return;
    PenState& pen = gCurrentPort->pen;
    pen.pnSize = Point{1, 1};
    pen.pnMode = patCopy;
    pen.pnPat = QDPatterns::kBlack;
}

void PenSize(SInt16 width, SInt16 height) {
    if (gCurrentPort != nullptr) gCurrentPort->pen.pnSize = Point{height, width};
}

void PenMode(SInt16 mode) {
    if (gCurrentPort != nullptr) gCurrentPort->pen.pnMode = mode;
}

void PenPat(const Pattern* pat) {
    if (gCurrentPort != nullptr && pat != nullptr) gCurrentPort->pen.pnPat = *pat;
}

void GetPenState(PenState* state) {
    if (gCurrentPort != nullptr && state != nullptr) *state = gCurrentPort->pen;
}

// Restores the pen's location too, but not penHidden, which is kept outside PenState.
void SetPenState(const PenState* state) {
    if (gCurrentPort != nullptr && state != nullptr) gCurrentPort->pen = *state;
}

void GetPen(Point* pt) {
    if (gCurrentPort != nullptr && pt != nullptr) *pt = gCurrentPort->pen.pnLoc;
}

// Calls nest: two hides need two shows to bring the count back to where it began.
void HidePen() {
    if (gCurrentPort != nullptr) ++gCurrentPort->penHidden;
}

void ShowPen() {
    if (gCurrentPort != nullptr) --gCurrentPort->penHidden;
}

// --- Colours -------------------------------------------------------------------

void RGBForeColor(const RGBColor* color) {
    if (gCurrentPort != nullptr && color != nullptr) gCurrentPort->fg = *color;
}

void RGBBackColor(const RGBColor* color) {
    if (gCurrentPort != nullptr && color != nullptr) gCurrentPort->bk = *color;
}

void GetForeColor(RGBColor* color) {
    if (color != nullptr) *color = gCurrentPort != nullptr ? gCurrentPort->fg : RGBColor{};
}

void GetBackColor(RGBColor* color) {
    if (color != nullptr) *color = gCurrentPort != nullptr ? gCurrentPort->bk : RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
}

namespace {
RGBColor ClassicColor(SInt32 color) {
    switch (color) {
        case whiteColor:
            return {0xFFFF, 0xFFFF, 0xFFFF};
        case redColor:
            return {0xDD6B, 0x08C2, 0x06A2};
        case greenColor:
            return {0x0000, 0x8000, 0x11B0};
        case blueColor:
            return {0x0000, 0x0000, 0xD400};
        case cyanColor:
            return {0x0241, 0xAB54, 0xEAFF};
        case magentaColor:
            return {0xF2D7, 0x0856, 0x84EC};
        case yellowColor:
            return {0xFC00, 0xF37D, 0x052F};
        default:
            return {0, 0, 0};
    }
}
}  // namespace

void ForeColor(SInt32 classicColor) {
    const RGBColor c = ClassicColor(classicColor);
    RGBForeColor(&c);
}

void BackColor(SInt32 classicColor) {
    const RGBColor c = ClassicColor(classicColor);
    RGBBackColor(&c);
}

void HiliteColor(const RGBColor* color) {
    if (gCurrentPort != nullptr && color != nullptr) gCurrentPort->hiliteColor = *color;
}

void GetHiliteColor(RGBColor* color) {
    if (color != nullptr && gCurrentPort != nullptr) *color = gCurrentPort->hiliteColor;
}

void SetHiliteMode() {
    if (gCurrentPort != nullptr) gCurrentPort->hiliteNext = true;
}

// The bit works in reverse: clear means highlighting is pending, set means it is not, which is
// also the answer without a current port. So LMSetHiliteMode(0) asks for highlighting, and a value
// with the bit set cancels it.
UInt8 LMGetHiliteMode() {
    const bool pending = gCurrentPort != nullptr && gCurrentPort->hiliteNext;
    return pending ? UInt8(0) : UInt8(1u << hiliteBit);
}

void LMSetHiliteMode(UInt8 value) {
    if (gCurrentPort != nullptr) gCurrentPort->hiliteNext = (value & (1u << hiliteBit)) == 0;
}

namespace {
Pattern* Give(Pattern* pat, const Pattern& value) {
    if (pat != nullptr) *pat = value;
    return pat;
}
}  // namespace

Pattern* GetQDGlobalsBlack(Pattern* pat) { return Give(pat, QDPatterns::kBlack); }
Pattern* GetQDGlobalsWhite(Pattern* pat) { return Give(pat, QDPatterns::kWhite); }
Pattern* GetQDGlobalsGray(Pattern* pat) { return Give(pat, QDPatterns::kGray); }
Pattern* GetQDGlobalsLightGray(Pattern* pat) { return Give(pat, QDPatterns::kLightGray); }
Pattern* GetQDGlobalsDarkGray(Pattern* pat) { return Give(pat, QDPatterns::kDarkGray); }
