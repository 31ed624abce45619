// The panes that the layouts of the calibration dialogs share.
#pragma once

#include "ToolboxTypes.h"

namespace CalibrationPanes {

// The writing area, laid over the board picture.
constexpr PaneIDT kWritingID = FourCC("Writ");

}  // namespace CalibrationPanes
