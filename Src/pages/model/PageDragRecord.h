// The record that every item of a page drag carries inside this process (the
// sender-only 'tVoX' flavour): the pane that started the drag, the renderer
// of the item's page, and the list of all dragged pages. Receivers in this
// process recognise a drag of pages by it; it never leaves the process. What
// leaves it is the pages' stream, in the 'Tvox' flavour.
#pragma once

#include <vector>

#include "ToolboxTypes.h"

class CBoardImage;
class CPenList;
class LPane;

constexpr FlavorType kPageRecordFlavor = FourCC("tVoX");

struct SPageDragRecord {
    LPane* sourcePane = nullptr;
    CBoardImage* renderer = nullptr;
    const std::vector<CPenList*>* pages = nullptr;  // every dragged page, valid while the drag runs
    bool firstItem = false;
};
