// The Color Picker: the desktop's colour dialog, run modally until the user
// chooses or cancels.
#pragma once

#include "ToolboxTypes.h"

// Asks the user for a colour, starting from inColor; false when the user cancels, and outColor stays.
bool GetColor(const RGBColor& inColor, RGBColor& outColor);
