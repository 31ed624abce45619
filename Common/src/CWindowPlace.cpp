#include "CWindowPlace.h"

#include <algorithm>

#include "LStream.h"
#include "LWindow.h"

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

void Save(LWindow& inWindow, LStream* outStream) {
    Rect bounds;
    inWindow.GetGlobalBounds(bounds);
    Write(*outStream, bounds);
}

void Restore(LWindow& inWindow, LStream* inStream) {
    const Rect bounds = Read(*inStream);
    if (FindDominantDevice(bounds) != nullptr) inWindow.DoSetBounds(bounds);
}

}  // namespace CWindowPlace
