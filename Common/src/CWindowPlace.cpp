#include "CWindowPlace.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "LStream.h"
#include "LWindow.h"
#include "LWindowWidget.h"
#include "QuickDraw.h"

namespace CWindowPlace {

void Write(LStream& inStream, const Rect& inBounds) {
    inStream << inBounds.top << inBounds.left << inBounds.bottom << inBounds.right;
}

Rect Read(LStream& inStream) {
    Rect r;
    inStream >> r.top >> r.left >> r.bottom >> r.right;
    return r;
}

SInt64 SharedArea(const Rect& inA, const Rect& inB) {
    const SInt32 width = std::min<SInt32>(inA.right, inB.right) - std::max<SInt32>(inA.left, inB.left);
    const SInt32 height = std::min<SInt32>(inA.bottom, inB.bottom) - std::max<SInt32>(inA.top, inB.top);
    return width > 0 && height > 0 ? SInt64(width) * height : 0;
}

GDHandle FindDominantDevice(const Rect& inRect) {
    GDHandle best = nullptr;
    SInt64 bestArea = 0;
    for (GDHandle device = GetDeviceList(); device != nullptr; device = GetNextDevice(device)) {
        if (!IsActiveScreenDevice(device)) continue;
        const SInt64 area = SharedArea(inRect, device->gdRect);
        if (area > bestArea) {
            bestArea = area;
            best = device;
        }
    }
    return best;
}

namespace {

// The display the platform shows the window on; nullptr when it names none.
GDHandle DisplayOf(LWindow& inWindow) {
    const QScreen* screen = inWindow.GetWidget()->screen();
    if (screen == nullptr) return nullptr;
    const Point topLeft = LWindowWidget::ToGlobal(screen->geometry().topLeft());
    for (GDHandle device = GetDeviceList(); device != nullptr; device = GetNextDevice(device)) {
        if (device->gdRect.top == topLeft.v && device->gdRect.left == topLeft.h) return device;
    }
    return nullptr;
}

}  // namespace

// Where the platform never tells a window where it is (Wayland), the record keeps the window's size on the
// top-left of its display: the size and the display are true, a position would only be the one asked for.
void Save(LWindow& inWindow, LStream* outStream) {
    Rect bounds;
    inWindow.GetGlobalBounds(bounds);
    if (!LWindowWidget::PlatformReportsPositions()) {
        if (GDHandle display = DisplayOf(inWindow)) {
            ::OffsetRect(&bounds, SInt16(display->gdRect.left - bounds.left), SInt16(display->gdRect.top - bounds.top));
        }
    }
    Write(*outStream, bounds);
}

// There the window takes the size and the display of the record, and the compositor places it.
void Restore(LWindow& inWindow, LStream* inStream) {
    const Rect bounds = Read(*inStream);
    GDHandle display = FindDominantDevice(bounds);
    if (display == nullptr) return;
    if (LWindowWidget::PlatformReportsPositions()) {
        inWindow.DoSetBounds(bounds);
        return;
    }
    if (QScreen* screen = LWindowWidget::ScreenOf(display);
        screen != nullptr && inWindow.GetWidget()->windowHandle() != nullptr) {
        inWindow.GetWidget()->windowHandle()->setScreen(screen);
    }
    inWindow.ResizeWindowTo(SInt16(bounds.right - bounds.left), SInt16(bounds.bottom - bounds.top));
}

}  // namespace CWindowPlace
