// The Sound Manager over its sink: WAV resources read whole or not at all,
// and every sound handed to the one sink installed.
#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "SoundTestSupport.h"
#include "Sounds.h"

namespace {

using namespace SoundTest;

// Each case goes through the parser with its own fresh sound, and the sample count is compared
// only where the wave is accepted.
TEST(Sounds, ParseWaveTakesWholeFramesOfPCMAndRefusesTheRest) {
    Bytes oddChunk;
    Tag(oddChunk, "LIST");
    // The size says 3 although four bytes follow, since RIFF leaves the pad byte out of the count;
    // a parser that stepped by 3 would miss the next chunk.
    Put32(oddChunk, 3);
    Append(oddChunk, {'a', 'b', 'c', 0});  // padded to even
    struct Case {
        const char* name;
        Bytes bytes;
        bool ok;
        size_t samples;
    };
    Bytes cut = Wave(1, 1, 16, {1, 2, 3, 4});
    // The data chunk still declares four bytes but only three remain, so the wave must be refused
    // rather than shortened.
    cut.resize(cut.size() - 1);
    Bytes longData = Wave(1, 1, 16, {1, 2});
    // The sixth byte from the end is the low byte of the little-endian data size, ahead of its
    // other three bytes and the two data bytes: the claim goes from 2 to 255.
    longData[longData.size() - 6] = 0xFF;  // data claims more than there is
    // The samples column counts bytes, not frames. A stereo 16-bit frame takes 4 bytes, so 6 bytes
    // of data keep 4.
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
        EXPECT_EQ(ParseWave(c.bytes.data(), c.bytes.size(), sound), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(sound.mSamples.size(), c.samples) << c.name;
        }
    }
    SWaveSound sound;
    EXPECT_FALSE(ParseWave(nullptr, 0, sound));
}

TEST(Sounds, ASoundResourceIsPlayedOnceAndNothingForMissingOrDamagedOnes) {
    ServicesTest::ResourceFolder resources;
    ServicesTest::WriteFile(resources.Path() / "snd_" / "1002.wav", Wave(1, 1, 16, {1, 2, 3, 4}));
    ServicesTest::WriteFile(resources.Path() / "snd_" / "1003.wav", Bytes{'R', 'I', 'F', 'F'});
    ResourceStore::SetRoot(resources.Path().string());
    RecordingSink sink;

    PlaySoundResource(1002);
    ASSERT_EQ(sink.mWaves.size(), 1u);
    EXPECT_EQ(sink.mWaves[0].mSampleRate, 22050u);
    EXPECT_EQ(sink.mWaves[0].mChannels, 1);
    EXPECT_EQ(sink.mWaves[0].mSamples, (Bytes{1, 2, 3, 4}));

    // 1001 has no file in this folder and 1003 holds a bare four-byte tag; neither may add to the
    // one wave already recorded.
    PlaySoundResource(1001);
    PlaySoundResource(1003);
    EXPECT_EQ(sink.mWaves.size(), 1u);
}

TEST(Sounds, ThemeSoundsAndBeepsGoToTheSinkAndAreSilentWithoutOne) {
    {
        RecordingSink sink;
        EXPECT_EQ(PlayThemeSound(kThemeSoundDragTargetDrop), noErr);
        SysBeep(1);
        EXPECT_EQ(sink.mThemes, std::vector<ThemeSoundKind>{kThemeSoundDragTargetDrop});
        EXPECT_EQ(sink.mBeeps, 1);
    }
    // The recording sink ended with the block above, so these calls run with none installed: the
    // theme sound still answers noErr, and the other two need only return.
    EXPECT_EQ(PlayThemeSound(kThemeSoundButtonPress), noErr);
    SysBeep(1);
    PlaySoundResource(1002);
}

}  // namespace
