// The header bar over a panel of the document window: a bevel button whose
// click broadcasts the value message its view resource gives it; the panel's
// small board view listens to it.
#pragma once

#include "LControl.h"

class CWindowHeader : public LBevelButton {
public:
    static constexpr ClassIDT class_ID = FourCC("Cwhd");
    using LBevelButton::LBevelButton;
};
