// The panes of the output settings that the preferences' pages view, the
// publish dialog and the mail settings dialog lay out alike: the format, the
// picture's quality and size, and the page orientation.
#pragma once

#include "ToolboxTypes.h"

namespace OutputSettingPanes {

constexpr PaneIDT kHTML = FourCC("HTML");
constexpr PaneIDT kPDF = FourCC("PDF ");
constexpr PaneIDT kQuality = FourCC("Qual");
constexpr PaneIDT kSize = FourCC("Size");
constexpr PaneIDT kOrientation = FourCC("Ornt");
constexpr PaneIDT kPortrait = FourCC("OPrt");
constexpr PaneIDT kLandscape = FourCC("OLnd");

}  // namespace OutputSettingPanes
