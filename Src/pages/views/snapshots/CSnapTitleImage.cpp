/*
 * Sets a title as text on a box, either straight into the port or once into offscreen pixels that
 * later draws copy. Keep stores the pixels along with the title, room size and font they were made
 * for; DrawKept copies them only while Holds finds these unchanged, and otherwise returns false so
 * that the caller can use DrawAnew. Both ways share BoxFor and DrawInBox, so they look alike.
 */
#include "CSnapTitleImage.h"

#include "QDGuards.h"
#include "QDPort.h"
#include "UDesktopText.h"

namespace {

// The port takes pixels as they are: neither a printer's painter nor a picture being recorded.
bool TakesPixels(const GrafPort* inPort) {
    return inPort != nullptr && inPort->painter == nullptr && inPort->picture == nullptr;
}

}  // namespace

// In a room 100 wide, a text of 60 leaves 100 - 60 - 4 = 36, so each side moves in by 18 and the
// box is 64 wide. A text too wide for that keeps the whole room.
Rect CSnapTitleImage::BoxFor(const std::string& inTitle, const Rect& inRoom) {
    Rect box = inRoom;
    const int extra = (box.right - box.left) - UDesktopText::SmallTextWidth(inTitle, box) - 4;
    if (extra > 1) ::InsetRect(&box, SInt16(extra / 2), 0);
    return box;
}

void CSnapTitleImage::DrawInBox(const std::string& inTitle, const Rect& inBox) {
    ::ForeColor(whiteColor);
    ::PaintRect(&inBox);
    ::ForeColor(blackColor);
    UDesktopText::DrawSmallCentred(inTitle, inBox);
}

void CSnapTitleImage::DrawAnew(const std::string& inTitle, const Rect& inRoom) {
    if (!inTitle.empty()) DrawInBox(inTitle, BoxFor(inTitle, inRoom));
}

bool CSnapTitleImage::DrawKept(const std::string& inTitle, const Rect& inRoom) const {
    GrafPtr port = GetQDPort();
    if (!TakesPixels(port) || !Holds(inTitle, inRoom)) return false;
    Rect source;
    mPixels->GetBounds(source);
    // mBox is relative to the room's corner, so one drawing serves wherever the room lies.
    Rect box = mBox;
    ::OffsetRect(&box, inRoom.left, inRoom.top);
    CopyBits(GetPortBitMapForCopyBits(mPixels->GetMacGWorld()), GetPortBitMapForCopyBits(port), &source, &box, srcCopy,
             nullptr);
    ::ForeColor(blackColor);
    return true;
}

void CSnapTitleImage::Keep(const std::string& inTitle, const Rect& inRoom) {
    if (inTitle.empty() || Holds(inTitle, inRoom)) return;
    try {
        Make(inTitle, inRoom, UDesktopText::SmallFont(SInt16(inRoom.bottom - inRoom.top)));
    } catch (const LGWorldError&) {
        // Older pixels are dropped too, as they no longer match what was asked for.
        Release();
    }
}

bool CSnapTitleImage::Holds(const std::string& inTitle, const Rect& inRoom) const {
    return mPixels != nullptr && mRoomWidth == inRoom.right - inRoom.left &&
           mRoomHeight == inRoom.bottom - inRoom.top && mTitle == inTitle &&
           mFont == UDesktopText::SmallFont(SInt16(inRoom.bottom - inRoom.top));
}

// The text is set in the room placed at the origin, as it would be in place: its glyphs fall on the
// same pixels whole pixels away.
void CSnapTitleImage::Make(const std::string& inTitle, const Rect& inRoom, const QFont& inFont) {
    const Rect room{0, 0, SInt16(inRoom.bottom - inRoom.top), SInt16(inRoom.right - inRoom.left)};
    const Rect box = BoxFor(inTitle, room);
    auto pixels = std::make_unique<LGWorld>(box, 32, useTempMem);
    {
        StGrafPortSaver saver(pixels->GetMacGWorld());
        StColorPenState state;
        ::PenNormal();
        DrawInBox(inTitle, box);
    }
    // Stored only once the drawing is complete, so the pixels and the key Holds compares change
    // together.
    mPixels = std::move(pixels);
    mBox = box;
    mTitle = inTitle;
    mRoomWidth = room.right;
    mRoomHeight = room.bottom;
    mFont = inFont;
}

size_t CSnapTitleImage::Bytes() const { return mPixels == nullptr ? 0 : mPixels->PixelBytes(); }

void CSnapTitleImage::Release() {
    mPixels.reset();
    mTitle.clear();
}
