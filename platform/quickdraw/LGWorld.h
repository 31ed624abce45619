// An offscreen image with its own port, as the framework wraps one: drawing
// goes into it between BeginDrawing and EndDrawing, CopyImage puts it into
// another port. Making it throws LGWorldError (memFullErr) when there is no memory.
#pragma once

#include <cstddef>
#include <stdexcept>

#include "QuickDraw.h"

class LGWorldError : public std::runtime_error {
public:
    explicit LGWorldError(OSErr err) : std::runtime_error("offscreen image not made"), mErr(err) {}
    OSErr GetErrorCode() const { return mErr; }

private:
    OSErr mErr;
};

class LGWorld {
public:
    // Depth 0 or 32: pixels are 32 bits either way. The image starts in the background
    // colour (white when none is given).
    LGWorld(const Rect& bounds, SInt16 depth = 0, GWorldFlags flags = 0, void* cTable = nullptr,
            GDHandle device = nullptr, const RGBColor* backColor = nullptr);
    ~LGWorld();
    LGWorld(const LGWorld&) = delete;
    LGWorld& operator=(const LGWorld&) = delete;

    // Makes the world the current port (the one before is kept for EndDrawing).
    bool BeginDrawing();
    void EndDrawing();
    // Copies the whole world into destRect of destPort.
    void CopyImage(GrafPtr destPort, const Rect& destRect, SInt16 mode = srcCopy, RgnHandle mask = nullptr) const;
    // New bounds; pixels of a new size are made when first used.
    void SetBounds(const Rect& bounds);
    void GetBounds(Rect& bounds) const { bounds = mBounds; }
    // What its pixels take in memory, 32 bits each.
    size_t PixelBytes() const {
        return size_t(mBounds.right - mBounds.left) * size_t(mBounds.bottom - mBounds.top) * 4;
    }
    GWorldPtr GetMacGWorld() const { return mWorld; }
    PixMapHandle GetPixMap() const { return GetGWorldPixMap(mWorld); }

private:
    GWorldPtr mWorld = nullptr;
    Rect mBounds;
    CGrafPtr mSavedPort = nullptr;
    GDHandle mSavedDevice = nullptr;
    bool mDrawing = false;
};
