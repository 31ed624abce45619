// The size of one thumbnail's slot in the snap list: the list lays its
// thumbnails out by it and finds by it where a drop falls between them.
#pragma once

#include "ToolboxTypes.h"

constexpr SInt32 kSlotWidth = 110;
constexpr SInt32 kSlotHeight = 102;
