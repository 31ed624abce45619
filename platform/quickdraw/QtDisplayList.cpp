/*
 * Builds GDevice records from Qt's screens and answers questions about displays from them. Refresh
 * fills the list, shifting each screen by the primary screen's origin, and the DM calls walk the
 * installed device list, passing over entries that are not screens. GrabDisplay goes the other
 * way, from a device's rectangle back to the Qt screen with the same corner. Without a
 * QGuiApplication the list is empty and grabs fail.
 */
#include "QtDisplayList.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include "DisplayCoordinates.h"

namespace {

bool HaveGui() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

// A null after starts at the head of the list; otherwise the search begins with the device
// following it.
GDHandle NextScreen(GDHandle after, bool activeOnly) {
    for (GDHandle device = after == nullptr ? GetDeviceList() : GetNextDevice(after); device != nullptr;
         device = GetNextDevice(device)) {
        if (device->isScreen && (!activeOnly || device->isActive)) return device;
    }
    return nullptr;
}

// A Wayland platform may answer a grab with an empty, see-through picture of the screen's size.
bool AllTransparent(const QImage& image) {
    // An image without an alpha channel is opaque, so the pixel scan can be skipped.
    if (!image.hasAlphaChannel()) return false;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 0) return false;
        }
    }
    return true;
}

}  // namespace

namespace DisplayCoordinates {
QPoint PrimaryOrigin() {
    const QScreen* primary = HaveGui() ? QGuiApplication::primaryScreen() : nullptr;
    return primary != nullptr ? primary->geometry().topLeft() : QPoint();
}
// With the primary screen at (1920, 0) in Qt, the Qt point (2000, 50) becomes (80, 50), and a
// screen to its left gets negative coordinates.
QPoint FromQt(QPoint qtGlobal) { return qtGlobal - PrimaryOrigin(); }
QPoint ToQt(QPoint global) { return global + PrimaryOrigin(); }
}  // namespace DisplayCoordinates

QtDisplayList::QtDisplayList() { Refresh(); }

// The pointers are borrowed: mDevices keeps ownership.
std::vector<GDHandle> QtDisplayList::Devices() {
    std::vector<GDHandle> list;
    for (auto& device : mDevices) list.push_back(device.get());
    return list;
}

void QtDisplayList::Refresh() {
    mDevices.clear();
    if (!HaveGui()) return;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect g(DisplayCoordinates::FromQt(screen->geometry().topLeft()), screen->geometry().size());
        auto device = std::make_unique<GDevice>();
        // Right and bottom are exclusive, so they come from the size; QRect::right() would be one
        // less. A screen 1920 wide at 0 gets right = 1920.
        device->gdRect =
            Rect{SInt16(g.top()), SInt16(g.left()), SInt16(g.top() + g.height()), SInt16(g.left() + g.width())};
        device->isMain = screen == primary;
        device->pixelDepth = 32;
        mDevices.push_back(std::move(device));
    }
}

GDHandle DMGetFirstScreenDevice(bool activeOnly) { return NextScreen(nullptr, activeOnly); }

GDHandle DMGetNextScreenDevice(GDHandle device, bool activeOnly) {
    // Null must be caught here, since NextScreen would take it as a request to start again from
    // the first screen.
    return device != nullptr ? NextScreen(device, activeOnly) : nullptr;
}

bool TestDeviceAttribute(GDHandle device, SInt16 attribute) {
    if (device == nullptr) return false;
    switch (attribute) {
        case mainScreen:
            return device->isMain;
        case screenDevice:
            return device->isScreen;
        case screenActive:
            return device->isActive;
        default:
            return false;
    }
}

SInt16 GetMBarHeight() {
    const QScreen* primary = HaveGui() ? QGuiApplication::primaryScreen() : nullptr;
    if (primary == nullptr) return 0;
    // If the platform keeps the top 25 pixels of the main display for itself, this gives 25.
    return SInt16(primary->availableGeometry().top() - primary->geometry().top());
}

void HideMenuBar() {}

void ShowMenuBar() {}

bool GrabDisplay(GDHandle device, QImage& out) {
    if (device == nullptr || !HaveGui()) return false;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QPoint corner = DisplayCoordinates::FromQt(screen->geometry().topLeft());
        // The corner is the only link between a device and its Qt screen, so both must be measured
        // from the same primary origin.
        if (corner != QPoint(device->gdRect.left, device->gdRect.top)) continue;
        const QImage shot = screen->grabWindow(0).toImage();
        // On failure out is left as the caller passed it.
        if (shot.isNull() || AllTransparent(shot)) return false;
        out = shot.convertToFormat(QImage::Format_RGB32);
        return true;
    }
    return false;
}
