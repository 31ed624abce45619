/*
 * Keeps one process-wide player, empty until SetPlayer installs one; PlayThemeSound calls it if
 * present and answers noErr either way.
 */
#include "ThemeSounds.h"

namespace {

ThemeSounds::Player& CurrentPlayer() {
    static ThemeSounds::Player player;
    return player;
}

}  // namespace

OSStatus PlayThemeSound(ThemeSoundKind inKind) {
    if (CurrentPlayer()) CurrentPlayer()(inKind);
    return noErr;
}

ThemeSounds::Player ThemeSounds::SetPlayer(Player inPlayer) {
    Player previous = std::move(CurrentPlayer());
    CurrentPlayer() = std::move(inPlayer);
    return previous;
}
