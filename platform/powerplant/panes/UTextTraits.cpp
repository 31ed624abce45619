/*
 * Keeps text traits by id, applies them to the current port and draws single lines of text there.
 * Drawing measures with the port's current font, so the traits must be set first.
 */
#include "UTextTraits.h"

#include <map>

#include "QDGuards.h"

namespace {
std::map<ResIDT, TextTraitsRecord>& Registry() {
    static std::map<ResIDT, TextTraitsRecord> registry;
    return registry;
}
}  // namespace

// Registering an id again replaces its earlier traits.
void UTextTraits::Register(ResIDT inID, const TextTraitsRecord& inTraits) { Registry()[inID] = inTraits; }

TextTraitsRecord UTextTraits::Load(ResIDT inID) {
    auto it = Registry().find(inID);
    return it != Registry().end() ? it->second : TextTraitsRecord{};
}

SInt16 UTextTraits::SetPortTextTraits(ResIDT inID) {
    const TextTraitsRecord traits = Load(inID);
    SetPortTextTraits(traits);
    return traits.justification;
}

void UTextTraits::SetPortTextTraits(const TextTraitsRecord& inTraits) {
    ::TextFont(inTraits.fontNumber);
    ::TextSize(inTraits.size);
    ::TextFace(inTraits.style);
    ::TextMode(inTraits.mode);
    ::RGBForeColor(&inTraits.color);
}

void UTextDrawing::DrawWithJustification(const unsigned char* inText, SInt32 inLength, const Rect& inRect,
                                         SInt16 inJust) {
    // Cut before measuring, so the justification fits the 255 bytes drawn.
    const SInt16 length = SInt16(inLength > 255 ? 255 : inLength);
    FontInfo info;
    ::GetFontInfo(&info);
    const SInt16 width = ::TextWidth(inText, 0, length);
    SInt16 h = inRect.left;
    if (inJust == teCenter) {
        // From left 10 to right 110, a width of 40 starts at 40; a width of 120 starts at 0, and
        // the clip trims both ends.
        h = SInt16(inRect.left + (inRect.right - inRect.left - width) / 2);
    } else if (inJust == teFlushRight) {
        h = SInt16(inRect.right - width);
    }
    StClipRgnState clip;
    clip.ClipToIntersection(inRect);
    ::MoveTo(h, SInt16(inRect.top + info.ascent));
    ::DrawText(inText, 0, length);
}

void UTextDrawing::DimTextColor(RGBColor& ioColor) {
    RGBColor back;
    ::GetBackColor(&back);
    // Black on white (65535) gives 32767; a second call would move it closer still to the
    // background.
    ioColor.red = UInt16((UInt32(ioColor.red) + back.red) / 2);
    ioColor.green = UInt16((UInt32(ioColor.green) + back.green) / 2);
    ioColor.blue = UInt16((UInt32(ioColor.blue) + back.blue) / 2);
}
