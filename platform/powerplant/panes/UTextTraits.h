// Text traits ('Txtr'): font, size, style, justification and colour of a
// pane's text, by resource id. The application registers its traits at
// start-up; an unknown id gives the system font.
#pragma once

#include <string>

#include "QuickDraw.h"

enum : SInt16 { teFlushDefault = 0, teCenter = 1, teFlushRight = -1, teFlushLeft = -2 };

struct TextTraitsRecord {
    SInt16 size = 12;
    SInt16 style = normal;
    SInt16 justification = teFlushDefault;
    SInt16 mode = srcOr;
    RGBColor color{0, 0, 0};
    SInt16 fontNumber = systemFont;
};

namespace UTextTraits {

void Register(ResIDT inID, const TextTraitsRecord& inTraits);
TextTraitsRecord Load(ResIDT inID);
// Sets the current port's font, size, face, mode and foreground colour; answers the justification.
SInt16 SetPortTextTraits(ResIDT inID);
void SetPortTextTraits(const TextTraitsRecord& inTraits);

}  // namespace UTextTraits

namespace UTextDrawing {

// Draws text inside a rectangle with a justification, one line, baseline at the top plus the ascent.
void DrawWithJustification(const unsigned char* inText, SInt32 inLength, const Rect& inRect, SInt16 inJust);
// The colour halfway to the background, for text of an inactive pane.
void DimTextColor(RGBColor& ioColor);

}  // namespace UTextDrawing
