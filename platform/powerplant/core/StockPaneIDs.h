// The pane ids the framework's dialogs give their standard items: the default
// button, the cancel button and the static text that carries the dialog's
// message. A button broadcasts its pane id, so the two buttons' ids are also
// the messages a dialog loop answers with.
#pragma once

#include "ToolboxTypes.h"

constexpr PaneIDT kPaneID_OKButton = FourCC("okok");
constexpr PaneIDT kPaneID_CancelButton = FourCC("cncl");
constexpr PaneIDT kPaneID_MessageText = FourCC("Mess");
