/*
 * Follows the mouse with an xor outline until the button is released, then returns the distance
 * moved. Each pass works out an offset from the start point and erases a stale outline before
 * drawing a new one, so at most one is on screen.
 */
#include "UDragGrayRgn.h"

#include <algorithm>

#include "EventPump.h"

namespace {

// The region is moved, framed and moved back, so the caller's region ends where it began.
void FrameOutline(RgnHandle inRgn, SInt16 inDh, SInt16 inDv) {
    PenState saved;
    ::GetPenState(&saved);
    ::PenNormal();
    ::PenMode(patXor);
    ::PenPat(&QDPatterns::kGray);
    ::OffsetRgn(inRgn, inDh, inDv);
    ::FrameRgn(inRgn);
    ::OffsetRgn(inRgn, SInt16(-inDh), SInt16(-inDv));
    ::SetPenState(&saved);
}

}  // namespace

SInt32 DragGrayRgn(RgnHandle inRgn, Point inStartPt, const Rect* inLimitRect, const Rect* inSlopRect, SInt16 inAxis,
                   void*) {
    auto offsetFor = [&](Point mouse, bool& outInside) {
        // Tested before pinning, as the real mouse decides whether it is outside the slop.
        outInside = ::PtInRect(mouse, inSlopRect);
        // The pinned mouse: the limit holds the mouse, not the region.
        mouse.h = std::clamp<SInt16>(mouse.h, inLimitRect->left, SInt16(inLimitRect->right - 1));
        mouse.v = std::clamp<SInt16>(mouse.v, inLimitRect->top, SInt16(inLimitRect->bottom - 1));
        Point offset{SInt16(mouse.v - inStartPt.v), SInt16(mouse.h - inStartPt.h)};
        if (inAxis == hAxisOnly) offset.v = 0;
        if (inAxis == vAxisOnly) offset.h = 0;
        return offset;
    };
    bool inside = true;
    Point shown{0, 0};
    bool drawn = false;
    while (StillDown()) {
        Point mouse;
        ::GetMouse(&mouse);
        const Point offset = offsetFor(mouse, inside);
        if (drawn && (!inside || offset.h != shown.h || offset.v != shown.v)) {
            FrameOutline(inRgn, shown.h, shown.v);
            drawn = false;
        }
        if (inside && !drawn) {
            FrameOutline(inRgn, offset.h, offset.v);
            shown = offset;
            drawn = true;
        }
    }
    if (drawn) {
        FrameOutline(inRgn, shown.h, shown.v);
    }
    // The position is read again after release, so the result can differ from the last outline
    // drawn.
    Point mouse;
    ::GetMouse(&mouse);
    const Point offset = offsetFor(mouse, inside);
    if (!inside) {
        return kOutsideSlop;
    }
    // Casting through UInt16 keeps a negative horizontal offset from overwriting the high word: v
    // -2 and h -3 give 0xFFFEFFFD.
    return (SInt32(UInt16(offset.v)) << 16) | UInt16(offset.h);
}
