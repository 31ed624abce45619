// The program's sounds by number: the drop is the theme's sound, any other
// number a WAV resource, and every sound shipped is one the player takes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "CCorvaneSounds.h"
#include "ServicesTestSupport.h"
#include "SnapMessages.h"
#include "SoundTestSupport.h"

namespace {

using namespace SoundTest;

TEST(Sounds, MakeASoundPlaysTheResourceOrTheDropAndNothingForMissingOrImpossibleIds) {
    ServicesTest::ResourceFolder resources;
    // The number in the file name is the sound's id, so this is the wave that kSound_Snapshot must
    // find below.
    ServicesTest::WriteFile(resources.Path() / "snd_" / "1002.wav", Wave(1, 1, 16, {1, 2, 3, 4}));
    ResourceStore::SetRoot(resources.Path().string());
    RecordingSink sink;

    CCorvaneSounds::MakeASound(kSound_Snapshot);
    ASSERT_EQ(sink.mWaves.size(), 1u);
    EXPECT_EQ(sink.mWaves[0].mSamples, (Bytes{1, 2, 3, 4}));

    // No file was written for 1001, and 70000 does not fit in 16 bits. Neither may reach the sink,
    // so the count stays at the one wave played before.
    CCorvaneSounds::MakeASound(1001);
    CCorvaneSounds::MakeASound(70000);
    EXPECT_EQ(sink.mWaves.size(), 1u);

    CCorvaneSounds::MakeASound(kDropSound);
    EXPECT_EQ(sink.mThemes, std::vector<ThemeSoundKind>{FourCC("fdrp")});
    EXPECT_EQ(sink.mWaves.size(), 1u);
}

TEST(Sounds, EveryShippedSoundIsPlayable) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(CORVANE_SOURCE_DIR) + "/Resources/snd_")) {
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep this line from being parsed as a
        // function declaration.
        const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SWaveSound sound;
        EXPECT_TRUE(ParseWave(bytes.data(), bytes.size(), sound)) << entry.path();
        EXPECT_FALSE(sound.mSamples.empty()) << entry.path();
        ++count;
    }
    // With an empty folder the loop would check nothing and the test would pass, so a lower bound
    // on the count is needed.
    EXPECT_GE(count, 2);
}

}  // namespace
