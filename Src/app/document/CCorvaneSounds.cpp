/*
 * Sends a sound number either to the theme or to a sound resource.
 */
#include "CCorvaneSounds.h"

#include "SnapMessages.h"
#include "Sounds.h"

void CCorvaneSounds::MakeASound(SInt32 sound) {
    if (sound == kDropSound) {
        PlayThemeSound(ThemeSoundKind(sound));
        return;
    }
    // Resource ids have 16 bits: 40000 would wrap to -25536 and name another sound.
    if (sound < -32768 || sound > 32767) return;
    PlaySoundResource(ResIDT(sound));
}
