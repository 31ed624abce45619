// The laser board's settings, which the general view and the laser view of
// the preferences both show: the soft-key strip and the pen timeout.
#pragma once

#include "ToolboxTypes.h"

namespace LaserSettingPanes {

constexpr PaneIDT kSoftKeys = FourCC("TchX");
constexpr PaneIDT kTimeout = FourCC("PDti");

}  // namespace LaserSettingPanes
