// The page sets that printing and publishing choose between (1 the selected
// snapshots, 2 the live board, 3 all pages) and the radio buttons that
// stand for them in the preferences and the print settings dialog.
#pragma once

#include "ToolboxTypes.h"

namespace PageSetChoice {

// The radio group that holds the three buttons.
constexpr PaneIDT kPagesGroup = FourCC("PiGR");
constexpr PaneIDT kSelected = FourCC("pSel");
constexpr PaneIDT kLiveBoard = FourCC("pMai");
constexpr PaneIDT kAllPages = FourCC("pAll");

// 0 for a value that is no page set.
constexpr PaneIDT ButtonOf(SInt32 inPages) {
    switch (inPages) {
        case 1:
            return kSelected;
        case 2:
            return kLiveBoard;
        case 3:
            return kAllPages;
        default:
            return 0;
    }
}

// inPages unchanged when no button is on.
constexpr SInt32 PagesOf(PaneIDT inButton, SInt32 inPages) {
    if (inButton == kSelected) return 1;
    if (inButton == kLiveBoard) return 2;
    if (inButton == kAllPages) return 3;
    return inPages;
}

}  // namespace PageSetChoice
