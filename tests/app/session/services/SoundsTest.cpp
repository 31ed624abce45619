// Sounds from WAV resources: what reaches the sink, and that damaged or
// missing resources play nothing.
#include <gtest/gtest.h>

#include <iterator>

#include "CCorvaneSounds.h"
#include "CWavePlayer.h"
#include "ServicesTestSupport.h"

namespace {

using Bytes = std::vector<unsigned char>;

struct RecordingSink : ASoundSink {
    RecordingSink() { mPrevious = CCorvaneSounds::SetSoundSink(this); }
    ~RecordingSink() override { CCorvaneSounds::SetSoundSink(mPrevious); }
    void PlayWave(const SWaveSound& sound) override { mWaves.push_back(sound); }
    void PlayThemeSound(OSType sound) override { mThemes.push_back(sound); }
    void Beep() override { ++mBeeps; }
    std::vector<SWaveSound> mWaves;
    std::vector<OSType> mThemes;
    int mBeeps = 0;
    ASoundSink* mPrevious = nullptr;
};

void Put32(Bytes& b, UInt32 v) {
    for (int k = 0; k < 4; ++k) b.push_back(UInt8(v >> (8 * k)));
}
void Put16(Bytes& b, UInt16 v) {
    b.push_back(UInt8(v));
    b.push_back(UInt8(v >> 8));
}
void Tag(Bytes& b, const char* tag) {
    for (int k = 0; k < 4; ++k) b.push_back(UInt8(tag[k]));
}
void Append(Bytes& b, const Bytes& more) {
    for (unsigned char c : more) b.push_back(c);
}

// A RIFF file: its format chunk, any chunks between, then the data chunk.
Bytes Wave(UInt16 format, UInt16 channels, UInt16 bits, const Bytes& samples, const Bytes& between = {}) {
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

TEST(Sounds, ParseWaveTakesWholeFramesOfPCMAndRefusesTheRest) {
    Bytes oddChunk;
    Tag(oddChunk, "LIST");
    Put32(oddChunk, 3);
    Append(oddChunk, {'a', 'b', 'c', 0});  // padded to even
    struct Case {
        const char* name;
        Bytes bytes;
        bool ok;
        size_t samples;
    };
    Bytes cut = Wave(1, 1, 16, {1, 2, 3, 4});
    cut.resize(cut.size() - 1);
    Bytes longData = Wave(1, 1, 16, {1, 2});
    longData[longData.size() - 6] = 0xFF;  // data claims more than there is
    const Case cases[] = {
        {"mono 16-bit", Wave(1, 1, 16, {1, 2, 3, 4}), true, 4},
        {"stereo 8-bit", Wave(1, 2, 8, {1, 2, 3, 4}), true, 4},
        {"a partial frame is dropped", Wave(1, 2, 16, {1, 2, 3, 4, 5, 6}), true, 4},
        {"an odd chunk between", Wave(1, 1, 8, {9}, oddChunk), true, 1},
        {"not PCM", Wave(3, 1, 16, {1, 2}), false, 0},
        {"24-bit", Wave(1, 1, 24, {1, 2, 3}), false, 0},
        {"no channels", Wave(1, 0, 16, {}), false, 0},
        {"cut short", cut, false, 0},
        {"data longer than the file", longData, false, 0},
        {"not RIFF", Bytes{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, false, 0},
        {"empty", Bytes{}, false, 0},
    };
    for (const Case& c : cases) {
        SWaveSound sound;
        EXPECT_EQ(CCorvaneSounds::ParseWave(c.bytes.data(), c.bytes.size(), sound), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(sound.mSamples.size(), c.samples) << c.name;
        }
    }
}

TEST(Sounds, MakeASoundPlaysTheResourceOnceAndNothingForMissingOrDamagedOnes) {
    ServicesTest::ResourceFolder resources;
    ServicesTest::WriteFile(resources.Path() / "snd_" / "1002.wav", Wave(1, 1, 16, {1, 2, 3, 4}));
    ServicesTest::WriteFile(resources.Path() / "snd_" / "1003.wav", Bytes{'R', 'I', 'F', 'F'});
    ResourceStore::SetRoot(resources.Path().string());
    RecordingSink sink;

    CCorvaneSounds::MakeASound(kSound_Snapshot);
    ASSERT_EQ(sink.mWaves.size(), 1u);
    EXPECT_EQ(sink.mWaves[0].mSampleRate, 22050u);
    EXPECT_EQ(sink.mWaves[0].mChannels, 1);
    EXPECT_EQ(sink.mWaves[0].mSamples, (Bytes{1, 2, 3, 4}));

    CCorvaneSounds::MakeASound(1001);
    CCorvaneSounds::MakeASound(1003);
    CCorvaneSounds::MakeASound(70000);
    EXPECT_EQ(sink.mWaves.size(), 1u);

    CCorvaneSounds::MakeASound(kDropSound);
    EXPECT_EQ(sink.mThemes, std::vector<OSType>{FourCC("fdrp")});
    CCorvaneSounds::SysBeep();
    EXPECT_EQ(sink.mBeeps, 1);
}

// Here there may be no sound output at all: the player must still take sounds and stop at once.
TEST(Sounds, ThePlayerTakesSoundsWithoutWaitingAndStopsCleanly) {
    SWaveSound sound;
    ASSERT_TRUE(CCorvaneSounds::ParseWave(nullptr, 0, sound) == false);
    const Bytes bytes = Wave(1, 1, 8, Bytes(2205, 0x80));
    ASSERT_TRUE(CCorvaneSounds::ParseWave(bytes.data(), bytes.size(), sound));
    for (int round = 0; round < 2; ++round) {
        CWavePlayer player;
        for (int k = 0; k < 3; ++k) player.PlayWave(sound);
    }
}

TEST(Sounds, EveryShippedSoundIsPlayable) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(CORVANE_SOURCE_DIR) + "/Resources/snd_")) {
        std::ifstream in(entry.path(), std::ios::binary);
        const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SWaveSound sound;
        EXPECT_TRUE(CCorvaneSounds::ParseWave(bytes.data(), bytes.size(), sound)) << entry.path();
        EXPECT_FALSE(sound.mSamples.empty()) << entry.path();
        ++count;
    }
    EXPECT_GE(count, 2);
}

}  // namespace
