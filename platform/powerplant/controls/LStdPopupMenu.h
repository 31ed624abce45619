// The standard popup menu of older layouts: a popup menu button under its own class id.
#pragma once

#include "LControl.h"

class LStdPopupMenu : public LPopupButton {
public:
    using LPopupButton::LPopupButton;
};
