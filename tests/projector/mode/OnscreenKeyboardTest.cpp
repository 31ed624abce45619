// The on-screen keyboard's latches and key sequences.
#include <gtest/gtest.h>

#include <map>

#include "AOnscreenKeyboard.h"

namespace {

class CRecordingKeyboard : public AOnscreenKeyboard {
public:
    struct SKey {
        int code, character;
        bool down;
        friend bool operator==(const SKey&, const SKey&) = default;
    };
    void Close(double) override {}
    void SetButtonForKey(long key, bool on) override { buttons[key] = on; }
    const char* GetClassName() const override { return "CRecordingKeyboard"; }
    std::vector<SKey> keys;
    std::map<long, bool> buttons;

protected:
    void PostOneKey(UInt8 code, UInt8 character, bool down) override { keys.push_back({code, character, down}); }
};

TEST(OnscreenKeyboard, ShiftThenTwoPostsTheExclamationMarkAndClearsTheLatch) {
    CRecordingKeyboard keyboard;
    keyboard.HandleClickOnKey(AOnscreenKeyboard::kShiftLeft);
    EXPECT_TRUE(keyboard.buttons[86] && keyboard.buttons[97]);
    keyboard.HandleClickOnKey(46);
    EXPECT_EQ(keyboard.keys, (std::vector<CRecordingKeyboard::SKey>{
                                 {56, 0, true}, {18, '!', true}, {18, '!', false}, {56, 0, false}}));
    EXPECT_FALSE(keyboard.IsShiftLatched());
    EXPECT_FALSE(keyboard.buttons[86] || keyboard.buttons[97]);
}

TEST(OnscreenKeyboard, CapsLockStaysAndIsPostedAroundEveryKey) {
    CRecordingKeyboard keyboard;
    keyboard.HandleClickOnKey(AOnscreenKeyboard::kCapsLock);
    keyboard.HandleClickOnKey(74);  // A
    EXPECT_EQ(keyboard.keys,
              (std::vector<CRecordingKeyboard::SKey>{{57, 0, true}, {0, 'A', true}, {0, 'A', false}, {57, 0, false}}));
    EXPECT_TRUE(keyboard.IsCapsLockOn());
}

TEST(OnscreenKeyboard, CommandTranslatesWithoutModifiers) {
    CRecordingKeyboard keyboard;
    keyboard.HandleClickOnKey(AOnscreenKeyboard::kShiftLeft);
    keyboard.HandleClickOnKey(AOnscreenKeyboard::kCommandRight);
    keyboard.HandleClickOnKey(89);  // C
    EXPECT_EQ(keyboard.keys,
              (std::vector<CRecordingKeyboard::SKey>{
                  {55, 0, true}, {56, 0, true}, {8, 'c', true}, {8, 'c', false}, {55, 0, false}, {56, 0, false}}));
}

TEST(OnscreenKeyboard, ShiftTwiceUnlatchesWithoutPosting) {
    CRecordingKeyboard keyboard;
    keyboard.HandleClickOnKey(AOnscreenKeyboard::kShiftRight);
    keyboard.HandleClickOnKey(AOnscreenKeyboard::kShiftLeft);
    EXPECT_TRUE(keyboard.keys.empty());
    EXPECT_FALSE(keyboard.IsShiftLatched());
}

TEST(OnscreenKeyboard, CommandIdsAndCaptions) {
    CRecordingKeyboard keyboard;
    EXPECT_FALSE(keyboard.HandleCommand('00a1'));
    EXPECT_TRUE(keyboard.HandleCommand('0100'));  // key 101: Space
    EXPECT_EQ(keyboard.keys.at(0).code, 49);
    EXPECT_STREQ(AOnscreenKeyboard::KeyCaption(95, false), "/");
    EXPECT_STREQ(AOnscreenKeyboard::KeyCaption(95, true), "?");
    EXPECT_EQ(AOnscreenKeyboard::KeyCaption(74, true), nullptr);
    keyboard.keys.clear();
    keyboard.HandleClickOnKey(105);  // no key: nothing posted
    EXPECT_TRUE(keyboard.keys.empty());
}

}  // namespace
