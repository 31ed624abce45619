/*
 * Records what one display shows as a picture handle. The pixels come from GrabDisplay or, failing
 * that, from a portal image of the whole desktop cut down to the display's part. They are brought
 * to the display's size in points, wrapped in a port and copied onto themselves while a picture is
 * open. Failure gives a null handle and a reason.
 */
#include "ScreenGrab.h"

#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QScreen>
#include <cmath>

#include "CScreenshotPortal.h"
#include "DisplayCoordinates.h"
#include "Pictures.h"
#include "QDGuards.h"
#include "QDPort.h"
#include "QtDisplayList.h"

namespace {

// The bounds of every screen together, in Qt's frame, which the portal's picture covers.
QRect DesktopBounds() {
    QRect bounds;
    // Screens left of or above the primary have negative coordinates, so the union need not start
    // at 0,0.
    for (const QScreen* screen : QGuiApplication::screens()) bounds |= screen->geometry();
    return bounds;
}

bool GrabThroughPortal(GDHandle device, QImage& out, std::string& outWhyNot) {
    // Both the portal call and QGuiApplication::screens need a running GUI application, so this
    // test comes first.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        outWhyNot = "there is no window system";
        return false;
    }
    std::string whyNot;
    const QImage desktop = CScreenshotPortal().TakeDesktop(whyNot);
    if (desktop.isNull()) {
        outWhyNot = "the window system gives no picture of the screen, and " + whyNot;
        return false;
    }
    const Rect& r = device->gdRect;
    const QRect display(DisplayCoordinates::ToQt(QPoint(r.left, r.top)), QSize(r.right - r.left, r.bottom - r.top));
    out = DisplayPartOfDesktop(desktop, DesktopBounds(), display);
    if (out.isNull()) {
        outWhyNot = "the screenshot portal's picture does not show the whole display";
        return false;
    }
    return true;
}

}  // namespace

QImage DisplayPartOfDesktop(const QImage& desktop, const QRect& desktopBounds, const QRect& displayBounds) {
    if (desktop.isNull() || desktopBounds.isEmpty() || !desktopBounds.contains(displayBounds)) return {};
    const double scaleX = double(desktop.width()) / desktopBounds.width();
    const double scaleY = double(desktop.height()) / desktopBounds.height();
    const QPoint offset = displayBounds.topLeft() - desktopBounds.topLeft();
    // Example: a 3840 pixel image of a 2560 point desktop has scale 1.5, so a display 1280 points
    // wide at x 1280 becomes 1920 pixels at x 1920.
    const QRect part(int(std::lround(offset.x() * scaleX)), int(std::lround(offset.y() * scaleY)),
                     int(std::lround(displayBounds.width() * scaleX)),
                     int(std::lround(displayBounds.height() * scaleY)));
    // QImage::copy would fill anything outside the image with blank pixels instead of failing.
    if (part.isEmpty() || !desktop.rect().contains(part)) return {};
    return desktop.copy(part).convertToFormat(QImage::Format_RGB32);
}

PicHandle GrabScreenPicture(GDHandle device, std::string& outWhyNot) {
    if (device == nullptr) {
        outWhyNot = "there is no display";
        return nullptr;
    }
    QImage pixels;
    if (!GrabDisplay(device, pixels) && !GrabThroughPortal(device, pixels, outWhyNot)) return nullptr;
    const Rect& bounds = device->gdRect;
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    // A scaled desktop gives more device pixels than the display has points.
    if (pixels.width() != width || pixels.height() != height) {
        pixels = pixels.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(QImage::Format_RGB32);
    }
    CGrafPtr port = CreatePortForImage(&pixels);
    PicHandle picture = nullptr;
    {
        // The inner block ends the saver's life before DisposePort takes the port away.
        StGrafPortSaver saver(port);
        const Rect frame{0, 0, SInt16(height), SInt16(width)};
        // CopyBits tints with the port's colours; black on white leaves the pixels as they are.
        ForeColor(blackColor);
        BackColor(whiteColor);
        picture = OpenPicture(&frame);
        if (picture != nullptr) {
            CopyBits(GetPortBitMapForCopyBits(port), GetPortBitMapForCopyBits(port), &frame, &frame, srcCopy, nullptr);
            ClosePicture();
        }
    }
    DisposePort(port);
    if (picture == nullptr) outWhyNot = "the picture of the screen could not be recorded";
    return picture;
}
