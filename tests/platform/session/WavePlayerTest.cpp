// Here there may be no sound output at all: the player must still take sounds and stop at once.
#include <gtest/gtest.h>

#include "CWavePlayer.h"
#include "SoundTestSupport.h"

namespace {

TEST(WavePlayer, TakesSoundsWithoutWaitingAndStopsCleanly) {
    SWaveSound sound;
    const SoundTest::Bytes bytes = SoundTest::Wave(1, 1, 8, SoundTest::Bytes(2205, 0x80));
    ASSERT_TRUE(ParseWave(bytes.data(), bytes.size(), sound));
    for (int round = 0; round < 2; ++round) {
        CWavePlayer player;
        for (int k = 0; k < 3; ++k) player.PlayWave(sound);
    }
}

}  // namespace
