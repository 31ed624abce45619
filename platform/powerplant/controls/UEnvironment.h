// What the running environment offers, as feature bits the class library and
// the program ask before they choose an implementation.
#pragma once

#include "ToolboxTypes.h"

enum : UInt32 {
    env_HasAppearance = 0x1000,  // controls draw in the platform's native look
};

namespace UEnvironment {
bool HasFeature(UInt32 inFeature);
// Sets or clears features (several bits at once).
void SetFeature(UInt32 inFeature, bool inHasIt);
}  // namespace UEnvironment
