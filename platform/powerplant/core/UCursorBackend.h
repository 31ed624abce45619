// Where the system's cursor calls end: cursor ids (0 the arrow, a positive id
// a black-and-white cursor resource, a negative id a colour one) become the
// application-wide Qt cursor. Tests install a sink that records the calls.
#pragma once

#include <functional>

#include "ToolboxTypes.h"

namespace UCursorBackend {

using Sink = std::function<void(SInt16 cursorID)>;

// Sets the cursor of that id now. Ids without a cursor of their own show the arrow.
void SetCursorByID(SInt16 inCursorID);
// nullptr returns to the Qt cursor; answers the sink it replaces.
Sink SetSink(Sink inSink);

// The cursor disappears until as many ShowCursor calls as HideCursor calls
// have come; a cursor set meanwhile shows when it comes back.
void HideCursor();
void ShowCursor();
bool IsCursorHidden();

// Hides the cursor for the guard's life, so that it comes back on every way out.
class StHiddenCursor {
public:
    StHiddenCursor() { HideCursor(); }
    ~StHiddenCursor() { ShowCursor(); }
    StHiddenCursor(const StHiddenCursor&) = delete;
    StHiddenCursor& operator=(const StHiddenCursor&) = delete;
};

}  // namespace UCursorBackend
