// The program's sounds by number, as the pages and the projector ask for them
// (ASnapApplication, AProjectorHost): the drop sound is the theme's, any other
// number the 'snd ' resource of that id.
#pragma once

#include "ToolboxTypes.h"

constexpr SInt32 kSound_Snapshot = 1002;

namespace CCorvaneSounds {

void MakeASound(SInt32 sound);

}  // namespace CCorvaneSounds
