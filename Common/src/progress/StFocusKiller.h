// Drawing outside the update cycle: saves the current port and, on leaving,
// drops the framework's focused view and puts the port back.
#pragma once

#include "LPane.h"
#include "QDGuards.h"

class StFocusKiller : public StGrafPortSaver {
public:
    StFocusKiller() = default;
    ~StFocusKiller() { LPane::OutOfFocus(nullptr); }
    StFocusKiller(const StFocusKiller&) = delete;
    StFocusKiller& operator=(const StFocusKiller&) = delete;
};
