// The framework's theme sounds as the desktop's sound theme plays them:
// libcanberra finds each event id in a sound theme of the test's own and
// plays it on a real audio device that discards what it gets (ALSA's null
// device); a sound the theme does not have is answered false, so the
// program beeps instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "CCanberraSounds.h"
#include "TempFolder.h"

namespace {

class ThemeSounds : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(mHome.Path() / ".asoundrc") << "pcm.!default { type null }\n";
        const std::filesystem::path theme = mData.Path() / "sounds" / "freedesktop" / "stereo";
        std::filesystem::create_directories(theme);
        std::ofstream(theme.parent_path() / "index.theme")
            << "[Sound Theme]\nName=Corvane test\nDirectories=stereo\n\n[stereo]\nOutputProfile=stereo\n";
        for (const char* id : {"dialog-information", "complete"}) {
            std::filesystem::copy_file(CORVANE_SOURCE_DIR "/Resources/snd_/1001.wav",
                                       theme / (std::string(id) + ".wav"));
        }
        setenv("HOME", mHome.Path().c_str(), 1);
        unsetenv("XDG_DATA_HOME");
        setenv("XDG_DATA_DIRS", mData.Path().c_str(), 1);
    }

    TempFolder mHome{"corvane-sound-home"};
    TempFolder mData{"corvane-sound-data"};
};

TEST_F(ThemeSounds, EachIsPlayedByItsEventIdOrAnsweredFalseForTheBeep) {
    const struct {
        OSType kind;
        const char* eventID;
        bool played;
    } cases[] = {
        {FourCC("fdrp"), "dialog-information", true},
        {FourCC("dtdr"), "complete", true},
        {FourCC("btnp"), "button-pressed", false},  // not in the theme
        {FourCC("xxxx"), nullptr, false},
    };
    CCanberraSounds sounds;
    for (const auto& c : cases) {
        const char* id = CCanberraSounds::EventIDOf(c.kind);
        EXPECT_STREQ(id, c.eventID);
        EXPECT_EQ(sounds.Play(id), c.played) << (id != nullptr ? id : "no id");
    }
}

}  // namespace
