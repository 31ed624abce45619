// The compact place record of windows and dialogs: top, left, bottom and
// right of the global bounds, four signed 16-bit big-endian numbers with no
// version or length, applied only when an active display holds part of it.
#pragma once

#include "DisplayList.h"
#include "ToolboxTypes.h"

class LStream;
class LWindow;

namespace CWindowPlace {

constexpr SInt32 kRecordSize = 8;

void Write(LStream& inStream, const Rect& inBounds);
Rect Read(LStream& inStream);  // throws eofErr when the record is short

// The area two rectangles share; 0 when they do not meet.
SInt64 SharedArea(const Rect& inA, const Rect& inB);

// The active display holding the largest part of inRect; nullptr when none holds any.
GDHandle FindDominantDevice(const Rect& inRect);

void Save(LWindow& inWindow, LStream* outStream);
// Reads the record; the window moves only when a display still holds it.
void Restore(LWindow& inWindow, LStream* inStream);

}  // namespace CWindowPlace
