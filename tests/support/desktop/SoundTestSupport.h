// A sound sink that records what reaches it while it is installed, and WAV
// files built byte by byte.
#pragma once

#include <vector>

#include "Sounds.h"

namespace SoundTest {

struct RecordingSink : ASoundSink {
    RecordingSink() { mPrevious = SetSoundSink(this); }
    ~RecordingSink() override { SetSoundSink(mPrevious); }
    RecordingSink(const RecordingSink&) = delete;
    RecordingSink& operator=(const RecordingSink&) = delete;
    void PlayWave(const SWaveSound& sound) override { mWaves.push_back(sound); }
    void PlayThemeSound(ThemeSoundKind sound) override { mThemes.push_back(sound); }
    void Beep() override { ++mBeeps; }
    std::vector<SWaveSound> mWaves;
    std::vector<ThemeSoundKind> mThemes;
    int mBeeps = 0;
    ASoundSink* mPrevious = nullptr;
};

using Bytes = std::vector<unsigned char>;

inline void Put32(Bytes& b, UInt32 v) {
    for (int k = 0; k < 4; ++k) b.push_back(UInt8(v >> (8 * k)));
}
inline void Put16(Bytes& b, UInt16 v) {
    b.push_back(UInt8(v));
    b.push_back(UInt8(v >> 8));
}
inline void Tag(Bytes& b, const char* tag) {
    for (int k = 0; k < 4; ++k) b.push_back(UInt8(tag[k]));
}
inline void Append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

// A RIFF file at 22050 Hz: its format chunk, any chunks between, then the data chunk.
inline Bytes Wave(UInt16 format, UInt16 channels, UInt16 bits, const Bytes& samples, const Bytes& between = {}) {
    Bytes b;
    Tag(b, "RIFF");
    Put32(b, 0);  // readers must not trust it
    Tag(b, "WAVE");
    Tag(b, "fmt ");
    Put32(b, 16);
    Put16(b, format);
    Put16(b, channels);
    Put32(b, 22050);
    Put32(b, 22050u * channels * (bits / 8));
    Put16(b, UInt16(channels * (bits / 8)));
    Put16(b, bits);
    Append(b, between);
    Tag(b, "data");
    Put32(b, UInt32(samples.size()));
    Append(b, samples);
    return b;
}

}  // namespace SoundTest
