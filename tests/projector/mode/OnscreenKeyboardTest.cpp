// The on-screen keyboard's latches and key sequences.
#include <gtest/gtest.h>

#include <map>

#include "AOnscreenKeyboard.h"

namespace {

// The tests click keys by their number on the on-screen layout and compare what comes out as key
// codes: A is key 74 but code 0. AOnscreenKeyboard does the latching and translating, and calls
// back into the recording subclass to post keys, set buttons and ask for the system's lock.
// Latches and the simulated lock carry over from one click to the next, so each scenario starts
// with a fresh keyboard and the order of its clicks matters.
constexpr int kCapsLockCode = 57;

// Records the keys posted and keeps the system's Caps Lock as an X server's keyboard does: a press locks it
// when it is off, and the release unlocks it when it was on before that press.
class CRecordingKeyboard : public AOnscreenKeyboard {
public:
    struct SKey {
        int code, character;
        bool down;
        // Lets EXPECT_EQ compare whole sequences, so a missing, extra or reordered key fails as
        // well as a wrong one.
        friend bool operator==(const SKey&, const SKey&) = default;
    };
    void ShowOn(const Rect&, const Rect&) override {}
    void Close(double) override {}
    void SetButtonForKey(long key, bool on) override { buttons[key] = on; }
    const char* GetClassName() const override { return "CRecordingKeyboard"; }
    std::vector<SKey> keys;
    // A button that was never set reads as off, because looking it up in the map adds a false
    // entry.
    std::map<long, bool> buttons;
    bool systemLock = false;
    // The system's lock as each key other than Caps Lock went down.
    std::vector<bool> lockAtPress;

protected:
    void PostOneKey(UInt8 code, UInt8 character, bool down) override {
        keys.push_back({code, character, down});
        if (code != kCapsLockCode) {
            // Presses only, Shift's included: one entry for each key that goes down, none for its
            // release.
            if (down) lockAtPress.push_back(systemLock);
        } else if (down) {
            // Saved before the next line sets the lock; read after it, this would be true on every
            // press and each release would unlock.
            mLockedBeforePress = systemLock;
            systemLock = true;
        } else if (mLockedBeforePress) {
            systemLock = false;
        }
    }
    // Answers from the simulated lock, so the base class sees the effect of the Caps Lock keys it
    // has just posted.
    bool IsSystemCapsLockOn() override { return systemLock; }

private:
    bool mLockedBeforePress = false;
};

TEST(OnscreenKeyboard, ShiftThenTwoPostsTheExclamationMarkAndClearsTheLatch) {
    CRecordingKeyboard keyboard;
    keyboard.HandleClickOnKey(AOnscreenKeyboard::kShiftLeft);
    // One click sets two buttons, as both Shift keys share a single latch.
    EXPECT_TRUE(keyboard.buttons[86] && keyboard.buttons[97]);
    keyboard.HandleClickOnKey(46);
    // The click on Shift posts nothing by itself: code 56 goes down just before the next key and
    // up just after it.
    EXPECT_EQ(keyboard.keys, (std::vector<CRecordingKeyboard::SKey>{
                                 {56, 0, true}, {18, '!', true}, {18, '!', false}, {56, 0, false}}));
    EXPECT_FALSE(keyboard.IsShiftLatched());
    EXPECT_FALSE(keyboard.buttons[86] || keyboard.buttons[97]);
}

TEST(OnscreenKeyboard, CapsLockStaysAndLocksTheSystemOnlyAroundItsKeys) {
    CRecordingKeyboard keyboard;
    keyboard.HandleClickOnKey(AOnscreenKeyboard::kCapsLock);
    keyboard.HandleClickOnKey(74);  // A
    // The system's lock is off here, so a press and release of 57 turns it on before A and another
    // pair turns it off after. The latch itself stays.
    EXPECT_EQ(keyboard.keys,
              (std::vector<CRecordingKeyboard::SKey>{
                  {57, 0, true}, {57, 0, false}, {0, 'A', true}, {0, 'A', false}, {57, 0, true}, {57, 0, false}}));
    EXPECT_TRUE(keyboard.IsCapsLockOn());
    EXPECT_TRUE(keyboard.buttons[AOnscreenKeyboard::kCapsLock]);
}

TEST(OnscreenKeyboard, TheCapsLockLatchLeavesTheSystemsLockAsItFoundIt) {
    for (const bool lockedBefore : {false, true}) {
        SCOPED_TRACE(lockedBefore ? "the system's lock on" : "the system's lock off");
        CRecordingKeyboard keyboard;
        keyboard.systemLock = lockedBefore;
        keyboard.HandleClickOnKey(AOnscreenKeyboard::kCapsLock);
        keyboard.HandleClickOnKey(74);  // A
        keyboard.HandleClickOnKey(AOnscreenKeyboard::kShiftLeft);
        keyboard.HandleClickOnKey(75);  // S
        keyboard.HandleClickOnKey(76);  // D
        EXPECT_EQ(keyboard.systemLock, lockedBefore) << "while latched";
        keyboard.HandleClickOnKey(AOnscreenKeyboard::kCapsLock);
        keyboard.HandleClickOnKey(77);  // F
        // Five presses are recorded, since the latched Shift goes down as a key of its own before
        // S. D follows with Shift released but Caps Lock still latched. F comes after the
        // unlatching click, so it meets the lock as it was at the start: off in the first round,
        // on in the second.
        EXPECT_EQ(keyboard.lockAtPress, (std::vector<bool>{true, true, true, true, lockedBefore}))
            << "A, Shift, S and D went down with the lock on; F as the system had it";
        EXPECT_EQ(keyboard.systemLock, lockedBefore);
        EXPECT_FALSE(keyboard.IsCapsLockOn());
        EXPECT_FALSE(keyboard.buttons[AOnscreenKeyboard::kCapsLock]);
    }
}

TEST(OnscreenKeyboard, CommandTranslatesWithoutModifiers) {
    CRecordingKeyboard keyboard;
    keyboard.HandleClickOnKey(AOnscreenKeyboard::kShiftLeft);
    keyboard.HandleClickOnKey(AOnscreenKeyboard::kCommandRight);
    keyboard.HandleClickOnKey(89);  // C
    // Shift is latched and still posted, yet the character is 'c' and not 'C'. Command goes down
    // first and also comes up first, before Shift.
    EXPECT_EQ(keyboard.keys,
              (std::vector<CRecordingKeyboard::SKey>{
                  {55, 0, true}, {56, 0, true}, {8, 'c', true}, {8, 'c', false}, {55, 0, false}, {56, 0, false}}));
}

TEST(OnscreenKeyboard, ShiftTwiceUnlatchesWithoutPosting) {
    CRecordingKeyboard keyboard;
    keyboard.HandleClickOnKey(AOnscreenKeyboard::kShiftRight);
    // The other Shift key undoes the latch of the first.
    keyboard.HandleClickOnKey(AOnscreenKeyboard::kShiftLeft);
    EXPECT_TRUE(keyboard.keys.empty());
    EXPECT_FALSE(keyboard.IsShiftLatched());
}

TEST(OnscreenKeyboard, CommandIdsAndCaptions) {
    CRecordingKeyboard keyboard;
    EXPECT_FALSE(keyboard.HandleCommand('00a1'));
    // The four characters are a decimal number one below the key's, so '0100' is key 101; the
    // letter in '00a1' makes that command one the keyboard does not take.
    EXPECT_TRUE(keyboard.HandleCommand('0100'));  // key 101: Space
    EXPECT_EQ(keyboard.keys.at(0).code, 49);
    EXPECT_STREQ(AOnscreenKeyboard::KeyCaption(95, false), "/");
    EXPECT_STREQ(AOnscreenKeyboard::KeyCaption(95, true), "?");
    // A letter key has no caption here, shifted or not being beside the point: callers must expect
    // a null pointer.
    EXPECT_EQ(AOnscreenKeyboard::KeyCaption(74, true), nullptr);
    keyboard.keys.clear();
    keyboard.HandleClickOnKey(105);  // no key: nothing posted
    EXPECT_TRUE(keyboard.keys.empty());
}

}  // namespace
