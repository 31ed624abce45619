// The watch cursor for a stretch of work, with the arrow back however the work ends.
#pragma once

#include "CCursorUtil.h"
#include "SystemCursors.h"

class StWatchCursor {
public:
    StWatchCursor() { CCursorUtil::SetTheCursor(kWatchCursor); }
    ~StWatchCursor() { CCursorUtil::SetTheCursor(kArrowCursor); }
    StWatchCursor(const StWatchCursor&) = delete;
    StWatchCursor& operator=(const StWatchCursor&) = delete;
};
