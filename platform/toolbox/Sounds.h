// The Sound Manager and the theme sounds: 'snd ' resources (kept as WAV
// files), the desktop theme's sounds and the alert beep all go to the one
// sink the program installs at start-up, which plays waves one after the
// other; without a sink, or for a missing or damaged resource, nothing is heard.
#pragma once

#include <cstddef>
#include <vector>

#include "ToolboxTypes.h"

using ThemeSoundKind = OSType;

constexpr ThemeSoundKind kThemeSoundDrop = FourCC("fdrp");
constexpr ThemeSoundKind kThemeSoundButtonPress = FourCC("btnp");
constexpr ThemeSoundKind kThemeSoundDragTargetDrop = FourCC("dtdr");

// Linear PCM as a WAV file carries it.
struct SWaveSound {
    UInt16 mChannels = 0;
    UInt32 mSampleRate = 0;
    UInt16 mBitsPerSample = 0;
    std::vector<UInt8> mSamples;  // little-endian, interleaved
};

class ASoundSink {
public:
    virtual ~ASoundSink() = default;
    // Queued behind the sounds before it, so their order holds.
    virtual void PlayWave(const SWaveSound& sound) = 0;
    virtual void PlayThemeSound(ThemeSoundKind sound) = 0;
    virtual void Beep() = 0;
};

// nullptr: silence. Answers the sink it replaces.
ASoundSink* SetSoundSink(ASoundSink* sink);

// The 'snd ' resource of that id.
void PlaySoundResource(ResIDT inID);
OSStatus PlayThemeSound(ThemeSoundKind inKind);
// The desktop's alert sound.
void SysBeep(SInt16 inDuration);

// The sound of a WAV file's bytes; false for anything but whole PCM data of 8 or 16 bits.
bool ParseWave(const UInt8* bytes, size_t size, SWaveSound& outSound);
