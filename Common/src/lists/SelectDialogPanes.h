// The panes that the layouts of the select dialogs share: the list to choose
// from and the header above it.
#pragma once

#include "ToolboxTypes.h"

namespace SelectDialogPanes {

constexpr PaneIDT kListID = FourCC("Prts");
constexpr PaneIDT kHeaderID = FourCC("Hedr");

}  // namespace SelectDialogPanes
