// The watch cursor for a stretch of work, with the arrow back however the work ends.
#pragma once

#include "CCursorUtil.h"

class StWatchCursor {
public:
    static constexpr short kWatchCursor = 4;
    static constexpr short kArrowCursor = 0;

    StWatchCursor() { CCursorUtil::SetTheCursor(kWatchCursor); }
    ~StWatchCursor() { CCursorUtil::SetTheCursor(kArrowCursor); }
    StWatchCursor(const StWatchCursor&) = delete;
    StWatchCursor& operator=(const StWatchCursor&) = delete;
};
