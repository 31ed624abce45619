/*
 * Wraps a GWorld as a drawing target that remembers the port and device current before drawing
 * began and puts them back afterwards.
 */
#include "LGWorld.h"

#include "QDGuards.h"
#include "QDPort.h"

LGWorld::LGWorld(const Rect& bounds, SInt16 depth, GWorldFlags flags, void* cTable, GDHandle device,
                 const RGBColor* backColor)
    : mBounds(bounds) {
    const OSErr err = NewGWorld(&mWorld, depth, &bounds, cTable, device, flags);
    // Throwing here leaves nothing to dispose of, and the destructor does not run.
    if (err != noErr) throw LGWorldError(err);
    if (backColor != nullptr) {
        StGrafPortSaver saver(mWorld);
        RGBBackColor(backColor);
        EraseRect(&mBounds);
    }
}

LGWorld::~LGWorld() {
    // The former port has to be current again before the world goes, or the current port would be
    // a disposed one.
    if (mDrawing) EndDrawing();
    DisposeGWorld(mWorld);
}

bool LGWorld::BeginDrawing() {
    if (!LockPixels(GetPixMap())) return false;
    // A second BeginDrawing keeps the first saved port instead of saving the world itself.
    if (!mDrawing) GetGWorld(&mSavedPort, &mSavedDevice);
    mDrawing = true;
    SetGWorld(mWorld, nullptr);
    return true;
}

void LGWorld::EndDrawing() {
    if (!mDrawing) return;
    mDrawing = false;
    SetGWorld(mSavedPort, mSavedDevice);
}

void LGWorld::CopyImage(GrafPtr destPort, const Rect& destRect, SInt16 mode, RgnHandle mask) const {
    CopyBits(GetPortBitMapForCopyBits(mWorld), GetPortBitMapForCopyBits(destPort), &mBounds, &destRect, mode, mask);
}

void LGWorld::SetBounds(const Rect& bounds) {
    GWorldPtr world = mWorld;
    const OSErr err = UpdateGWorld(&world, 32, &bounds, nullptr, nullptr, 0);
    if (err != noErr) throw LGWorldError(err);
    mBounds = bounds;
}
