/*
 * Turns clicks on numbered buttons into posted key events. A modifier click only flips latches and
 * updates buttons; any other key is looked up as a virtual key code, translated to a U.S.
 * character and posted between presses and releases of the latched modifiers. The latches are the
 * state the methods share: they must last until the stroke is posted and are cleared right after
 * it, except Caps Lock. Posting single keys and showing button states are left to the deriving
 * class.
 */
#include "AOnscreenKeyboard.h"

#include <cctype>
#include <cstring>
#include <utility>

namespace {

// Indexed by key number from 1, so entry 0 only fills the place and holds kNoKey, as do keys 105
// to 108. Left and right modifiers share a code: keys 86 and 97 both give 56.
constexpr UInt8 kVirtualKeyCodes[AOnscreenKeyboard::kKeyCount + 1] = {
    255, 53,  122, 120, 99,  118, 96, 97, 98, 100, 101, 109, 103, 111, 105, 107, 113, 114, 115, 116, 117, 119,
    121, 126, 123, 125, 124, 71,  81, 75, 67, 89,  91,  92,  78,  86,  87,  88,  69,  83,  84,  85,  76,  82,
    65,  50,  18,  19,  20,  21,  23, 22, 26, 28,  25,  29,  27,  24,  51,  48,  12,  13,  14,  15,  17,  16,
    32,  34,  31,  35,  33,  30,  42, 57, 0,  1,   2,   3,   5,   4,   38,  40,  37,  41,  39,  36,  56,  6,
    7,   8,   9,   11,  45,  46,  43, 47, 44, 56,  59,  58,  55,  49,  55,  58,  59,  255, 255, 255, 255};

struct SCaption {
    long control;
    const char* plain;
    const char* shifted;
};

// Controls are numbered one below their keys: control 45 is key 46, whose code 18 gives "1" and
// "!".
constexpr SCaption kCaptions[] = {
    {44, "`", "~"}, {45, "1", "!"},  {46, "2", "@"}, {47, "3", "#"},  {48, "4", "$"}, {49, "5", "%"}, {50, "6", "^"},
    {51, "7", "&"}, {52, "8", "*"},  {53, "9", "("}, {54, "0", ")"},  {55, "-", "_"}, {56, "=", "+"}, {69, "[", "{"},
    {70, "]", "}"}, {71, "\\", "|"}, {82, ";", ":"}, {83, "'", "\""}, {93, ",", "<"}, {94, ".", ">"}, {95, "/", "?"},
};

// The U.S. layout: the unshifted and shifted character of each key code (0: none).
struct SUSKey {
    char plain;
    char shifted;
};

// Both strings are indexed by key code, so each needs its 52 characters in step with the other.
// The NUL at code 10 holds a place and keeps the later codes aligned: code 18 finds '1' and '!'.
constexpr SUSKey UsKey(UInt8 code) {
    constexpr const char* kPlain =
        "asdfhgzxcv"
        "\0"
        "bqweryt"
        "123465=97-80"
        "]ou[ip"
        "\r"
        "lj'k;\\,/nm."
        "\t `\b";
    constexpr const char* kShifted =
        "ASDFHGZXCV"
        "\0"
        "BQWERYT"
        "!@#$^%+(&_*)"
        "}OU{IP"
        "\r"
        "LJ\"K:|<?NM>"
        "\t ~\b";
    if (code < 52) return SUSKey{kPlain[code], kShifted[code]};
    switch (code) {
        case 53:
            return SUSKey{27, 27};
        case 65:
            return SUSKey{'.', '.'};
        case 67:
            return SUSKey{'*', '*'};
        case 69:
            return SUSKey{'+', '+'};
        case 75:
            return SUSKey{'/', '/'};
        case 76:
            return SUSKey{3, 3};
        case 78:
            return SUSKey{'-', '-'};
        case 81:
            return SUSKey{'=', '='};
        // Digits 0 to 7 run from code 82 to 89, so code 85 gives '3'. Code 90 breaks the run,
        // hence the separate cases for 8 and 9.
        case 82:
        case 83:
        case 84:
        case 85:
        case 86:
        case 87:
        case 88:
        case 89:
            return SUSKey{char('0' + code - 82), char('0' + code - 82)};
        case 91:
            return SUSKey{'8', '8'};
        case 92:
            return SUSKey{'9', '9'};
        case 115:
            return SUSKey{1, 1};
        case 116:
            return SUSKey{11, 11};
        case 117:
            return SUSKey{127, 127};
        case 119:
            return SUSKey{4, 4};
        case 121:
            return SUSKey{12, 12};
        case 123:
            return SUSKey{28, 28};
        case 124:
            return SUSKey{29, 29};
        case 125:
            return SUSKey{31, 31};
        case 126:
            return SUSKey{30, 30};
        case 114:
            return SUSKey{5, 5};
        default:
            return SUSKey{16, 16};  // function keys
    }
}

constexpr unsigned long kCommandBit = 0x0100, kShiftBit = 0x0200, kCapsBit = 0x0400, kOptionBit = 0x0800,
                        kControlBit = 0x1000, kShiftRightBit = 0x2000, kOptionRightBit = 0x4000,
                        kControlRightBit = 0x8000;

}  // namespace

// Modifier keys give no character. Shift picks the second character, then Caps Lock raises
// lower-case letters only: with 0x0400, code 0 gives 'A' while code 18 stays '1'.
UInt8 TranslateUSKey(UInt8 keyCode, unsigned long modifiers) {
    if (keyCode == 56 || keyCode == 55 || keyCode == 57 || keyCode == 58 || keyCode == 59) return 0;
    const SUSKey key = UsKey(keyCode);
    const bool shift = (modifiers & (kShiftBit | kShiftRightBit)) != 0;
    char c = shift ? key.shifted : key.plain;
    if ((modifiers & kCapsBit) != 0 && std::islower(static_cast<unsigned char>(c))) c = char(std::toupper(c));
    return UInt8(c);
}

// The upper bound is inclusive because the table has one entry more than there are keys.
UInt8 AOnscreenKeyboard::VirtualKeyCode(long key) {
    return key >= 0 && key <= kKeyCount ? kVirtualKeyCodes[key] : kNoKey;
}

const char* AOnscreenKeyboard::KeyCaption(long controlNumber, bool shifted) {
    for (const SCaption& caption : kCaptions) {
        if (caption.control == controlNumber) return shifted ? caption.shifted : caption.plain;
    }
    return nullptr;
}

// Reads the id's four bytes from the highest down as digits, so '0044' clicks key 45. Four digits
// beyond the keyboard still count as handled: '0200' becomes key 201, which posts nothing but
// releases latched modifiers.
bool AOnscreenKeyboard::HandleCommand(OSType commandID) {
    long value = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = char((commandID >> shift) & 0xFF);
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    HandleClickOnKey(value + 1);
    return true;
}

// A click on either side of a modifier pair sets both latches and both buttons alike, so the left
// latch can stand for the pair. Caps Lock has one latch and leaves the second slot null.
void AOnscreenKeyboard::HandleClickOnKey(long key) {
    bool* latches[2] = {nullptr, nullptr};
    long pair[2] = {key, key};
    switch (key) {
        case kCapsLock:
            latches[0] = &mCapsLock;
            break;
        case kShiftLeft:
        case kShiftRight:
            latches[0] = &mShiftLeft, latches[1] = &mShiftRight, pair[0] = kShiftLeft, pair[1] = kShiftRight;
            break;
        case kControlLeft:
        case kControlRight:
            latches[0] = &mControlLeft, latches[1] = &mControlRight, pair[0] = kControlLeft, pair[1] = kControlRight;
            break;
        case kOptionLeft:
        case kOptionRight:
            latches[0] = &mOptionLeft, latches[1] = &mOptionRight, pair[0] = kOptionLeft, pair[1] = kOptionRight;
            break;
        case kCommandLeft:
        case kCommandRight:
            latches[0] = &mCommandLeft, latches[1] = &mCommandRight, pair[0] = kCommandLeft, pair[1] = kCommandRight;
            break;
        default:
            break;
    }
    if (latches[0] != nullptr) {
        const bool on = !*latches[0];
        for (int i = 0; i < 2; ++i) {
            if (latches[i] == nullptr) continue;
            *latches[i] = on;
            SetButtonForKey(pair[i], on);
        }
        return;
    }
    UInt8 character = 0;
    UInt8 keyCode = 0;
    unsigned long message = 0;
    if (FindKeyInfoForCommand(key, character, keyCode, message)) PostKeyStroke(keyCode, character, message);
    // Clearing waits until after the stroke, which reads the latches to post the modifiers. Caps
    // Lock is ignored, so on its own it causes no clear, and it stays latched.
    if (AreAnyModifiersDown(true)) ClearLatchableKeys(false);
}

bool AOnscreenKeyboard::FindKeyInfoForCommand(long key, UInt8& outCharacter, UInt8& outKeyCode,
                                              unsigned long& outMessage) {
    mDebug.printf("key number = %ld; ", key);
    const UInt8 vk = VirtualKeyCode(key);
    // With Command or Control latched, the character is translated without modifiers: Shift,
    // Command and key 74 give 'a', not 'A'. The latched keys are still posted around the stroke.
    const unsigned long modifiers =
        (mCommandLeft || mCommandRight || mControlLeft || mControlRight) ? 0 : ModsMsgFieldFromBoolStates();
    if (vk == kNoKey) return false;
    mDebug.printf("virtual code = 0x%x; ", unsigned(vk | modifiers));
    // The built-in layout has no dead keys: the state stays 0.
    mDeadKeyState = 0;
    outCharacter = TranslateUSKey(vk, modifiers);
    outKeyCode = vk;
    mDebug.printf("outChar = %d; outVK = %d\n", outCharacter, outKeyCode);
    // The key code goes above the character byte: key 45 has code 50 and character 96, giving 50 *
    // 256 + 96 = 12896.
    outMessage = (unsigned long)(outKeyCode)*256 + outCharacter;
    return true;
}

unsigned long AOnscreenKeyboard::ModsMsgFieldFromBoolStates() const {
    unsigned long bits = 0;
    if (mCommandLeft) bits |= kCommandBit;
    if (mShiftLeft) bits |= kShiftBit;
    if (mCapsLock) bits |= kCapsBit;
    if (mOptionLeft) bits |= kOptionBit;
    if (mControlLeft) bits |= kControlBit;
    if (mShiftRight) bits |= kShiftRightBit;
    if (mOptionRight) bits |= kOptionRightBit;
    if (mControlRight) bits |= kControlRightBit;
    return bits;
}

bool AOnscreenKeyboard::AreAnyModifiersDown(bool ignoreCapsLock) const {
    unsigned long bits = ModsMsgFieldFromBoolStates();
    if (ignoreCapsLock) bits &= ~kCapsBit;
    return bits != 0;
}

void AOnscreenKeyboard::ClearLatchableKeys(bool alsoCapsLock) {
    mCommandLeft = mCommandRight = mControlLeft = mControlRight = false;
    mShiftLeft = mShiftRight = mOptionLeft = mOptionRight = false;
    if (alsoCapsLock) mCapsLock = false;
    // Built after the latches are cleared, so the buttons get the new states; Caps Lock shows
    // whatever state it kept.
    const std::pair<long, bool> keys[] = {
        {kCapsLock, mCapsLock},       {kShiftLeft, mShiftLeft},       {kShiftRight, mShiftRight},
        {kCommandLeft, mCommandLeft}, {kCommandRight, mCommandRight}, {kOptionLeft, mOptionLeft},
        {kOptionRight, mOptionRight}, {kControlLeft, mControlLeft},   {kControlRight, mControlRight}};
    for (const auto& [key, on] : keys) SetButtonForKey(key, on);
}

void AOnscreenKeyboard::PostKeyStroke(UInt8 keyCode, UInt8 character, unsigned long /*message*/) {
    // Decided once, before the lock is touched: asking again after the stroke could find the lock
    // on through this method's own toggle and leave it on.
    const bool locksForThisKey = mCapsLock && !IsSystemCapsLockOn();
    if (locksForThisKey) ToggleSystemCapsLock();
    PostModifiersUpDown(true);
    PostOneKey(keyCode, character, true);
    PostOneKey(keyCode, character, false);
    PostModifiersUpDown(false);
    if (locksForThisKey) ToggleSystemCapsLock();
}

void AOnscreenKeyboard::ToggleSystemCapsLock() {
    PostOneKey(VirtualKeyCode(kCapsLock), 0, true);
    PostOneKey(VirtualKeyCode(kCapsLock), 0, false);
}

// A latched pair is posted as one key, the left one, since both sides have the same code and it
// would otherwise go down twice. Presses and releases both run in the order Command, Control,
// Shift, Option.
void AOnscreenKeyboard::PostModifiersUpDown(bool down) {
    auto post = [&](bool left, bool right, long leftKey, long rightKey) {
        if (left)
            PostOneKey(VirtualKeyCode(leftKey), 0, down);
        else if (right)
            PostOneKey(VirtualKeyCode(rightKey), 0, down);
    };
    post(mCommandLeft, mCommandRight, kCommandLeft, kCommandRight);
    post(mControlLeft, mControlRight, kControlLeft, kControlRight);
    post(mShiftLeft, mShiftRight, kShiftLeft, kShiftRight);
    post(mOptionLeft, mOptionRight, kOptionLeft, kOptionRight);
}
