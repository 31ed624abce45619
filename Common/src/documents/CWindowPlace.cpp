#include "CWindowPlace.h"

#include <algorithm>

#include "LStream.h"
#include "LWindow.h"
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

// Where the platform never tells a window where it is (Wayland), the record keeps the window's size on the
// top-left of its display: the size and the display are true, a position would only be the one asked for.
void Save(LWindow& inWindow, LStream* outStream) {
    Rect bounds;
    inWindow.GetGlobalBounds(bounds);
    if (!LWindow::PlatformReportsPositions()) {
        if (GDHandle display = inWindow.GetPlatformDisplay()) {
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
    if (LWindow::PlatformReportsPositions()) {
        inWindow.DoSetBounds(bounds);
        return;
    }
    inWindow.SetPlatformDisplay(display);
    inWindow.ResizeWindowTo(SInt16(bounds.right - bounds.left), SInt16(bounds.bottom - bounds.top));
}

}  // namespace CWindowPlace
