// Offscreen graphics worlds over QImage, 32 bits a pixel always.
#include "QDPort.h"

namespace {
bool ValidBounds(const Rect* bounds) { return bounds != nullptr && !EmptyRect(bounds); }
}  // namespace

OSErr NewGWorld(GWorldPtr* world, SInt16 /*depth*/, const Rect* bounds, void* /*cTable*/, GDHandle /*device*/,
                GWorldFlags /*flags*/) {
    if (world == nullptr) return paramErr;
    *world = nullptr;
    // The result is already null by now, so a caller that ignores the error holds no stale world.
    if (!ValidBounds(bounds)) return paramErr;
    auto* port = new GrafPort;
    port->isOffscreen = true;
    port->portRect = *bounds;
    port->lazySize = SDimension32{bounds->right - bounds->left, bounds->bottom - bounds->top};
    // Makes the pixels now, so that lack of memory is reported here rather than at the first
    // drawing call.
    if (port->Pixels() == nullptr) {
        delete port;
        QDState::SetError(memFullErr);
        return memFullErr;
    }
    *world = port;
    return noErr;
}

void DisposeGWorld(GWorldPtr world) { DisposePort(world); }

OSErr UpdateGWorld(GWorldPtr* world, SInt16 depth, const Rect* bounds, void* cTable, GDHandle device,
                   GWorldFlags flags) {
    if (world == nullptr) return paramErr;
    if (*world == nullptr) return NewGWorld(world, depth, bounds, cTable, device, flags);
    if (!ValidBounds(bounds)) return paramErr;
    GrafPort* port = *world;
    const SDimension32 size{bounds->right - bounds->left, bounds->bottom - bounds->top};
    port->portRect = *bounds;
    // A move without a resize keeps the pixels: going from left 0, right 100 to left 10, right 110
    // only renumbers the local coordinates. On a resize the old picture is dropped, neither copied
    // nor scaled.
    if (size != port->lazySize) {
        // The pixels of the new size are made when something draws or reads them:
        // worlds that only host a recording never need them.
        port->ownedImage.reset();
        port->lazySize = size;
    }
    return noErr;
}

PixMapHandle GetGWorldPixMap(GWorldPtr world) { return GetPortPixMap(world); }

// Makes the pixels if UpdateGWorld left them unmade, so a lack of memory after a resize can first
// show as false here.
bool LockPixels(PixMapHandle pixels) { return PixMapImage(pixels) != nullptr; }

void UnlockPixels(PixMapHandle) {}

void* GetPixBaseAddr(PixMapHandle pixels) {
    QImage* image = PixMapImage(pixels);
    // bits() first gives the image its own copy if the data is shared, so writes through this
    // address reach only this image.
    return image != nullptr ? image->bits() : nullptr;
}

SInt32 GetPixRowBytes(PixMapHandle pixels) {
    QImage* image = PixMapImage(pixels);
    return image != nullptr ? SInt32(image->bytesPerLine()) : 0;
}

Rect* GetPixBounds(PixMapHandle pixels, Rect* bounds) {
    if (bounds != nullptr) *bounds = pixels != nullptr && pixels->owner != nullptr ? pixels->owner->portRect : Rect{};
    return bounds;
}

SInt16 GetPixDepth(PixMapHandle) { return 32; }
