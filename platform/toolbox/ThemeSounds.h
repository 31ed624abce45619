// The theme's sounds (a drop, a grab), played through whatever the program
// installs; without a player nothing is heard.
#pragma once

#include <functional>

#include "ToolboxTypes.h"

using ThemeSoundKind = OSType;

constexpr ThemeSoundKind kThemeSoundButtonPress = FourCC("btnp");
constexpr ThemeSoundKind kThemeSoundDragTargetDrop = FourCC("dtdr");

OSStatus PlayThemeSound(ThemeSoundKind inKind);

namespace ThemeSounds {
using Player = std::function<void(ThemeSoundKind)>;
// nullptr: silence. Answers the player it replaces.
Player SetPlayer(Player inPlayer);
}  // namespace ThemeSounds
