// The program's sounds: 'snd ' resources kept as WAV files, and the theme
// sound of drops. Sounds go to a sink that plays them one after the other;
// without a sink, or for a missing or damaged resource, nothing is heard.
#pragma once

#include <cstddef>
#include <vector>

#include "ToolboxTypes.h"

constexpr SInt32 kSound_Snapshot = 1002;
// The theme sound the application plays for a drop.
constexpr SInt32 kDropSound = FourCC("fdrp");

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
    virtual void PlayThemeSound(OSType sound) = 0;
    virtual void Beep() = 0;
};

namespace CCorvaneSounds {

// nullptr: silence. Answers the sink it replaces.
ASoundSink* SetSoundSink(ASoundSink* sink);

void MakeASound(SInt32 sound);
// The system's alert sound.
void SysBeep();
// A sound of the desktop's theme ('fdrp' a drop, 'btnp' a grab, 'dtdr' a list's drop).
void PlayThemeSound(OSType sound);

// The sound of a WAV file's bytes; false for anything but whole PCM data of 8 or 16 bits.
bool ParseWave(const UInt8* bytes, size_t size, SWaveSound& outSound);

}  // namespace CCorvaneSounds
