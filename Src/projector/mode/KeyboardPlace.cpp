/*
 * Centres a window on the screen's bottom edge and lifts it above a second rectangle that it would
 * cover, when there is room.
 */
#include "KeyboardPlace.h"

#include <algorithm>

namespace {

// Ranges exclude their ends, so touching ones do not overlap and empty ones never do.
bool Overlap(SInt32 inStart, SInt32 inEnd, SInt32 inOtherStart, SInt32 inOtherEnd) {
    return inStart < inOtherEnd && inOtherStart < inEnd && inStart < inEnd && inOtherStart < inOtherEnd;
}

}  // namespace

namespace KeyboardPlace {

Point ClearOf(const Rect& inScreen, SInt16 inWidth, SInt16 inHeight, const Rect& inKeepClear) {
    const SInt32 left = std::max<SInt32>(inScreen.left, inScreen.left + (inScreen.right - inScreen.left - inWidth) / 2);
    const SInt32 bottom = inScreen.bottom - inHeight;
    SInt32 top = bottom;
    const bool covers = Overlap(left, left + inWidth, inKeepClear.left, inKeepClear.right) &&
                        Overlap(top, top + inHeight, inKeepClear.top, inKeepClear.bottom);
    // Window 300 high, screen bottom 1080, rectangle top 900: top goes from 780 to 600.
    if (covers && inKeepClear.top - inHeight >= inScreen.top) top = inKeepClear.top - inHeight;
    return Point{SInt16(top), SInt16(left)};
}

}  // namespace KeyboardPlace
