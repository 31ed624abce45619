// The on-screen keyboard's logic: one button per key of a full U.S. keyboard,
// numbered 1 to 108; modifier buttons latch for the next key, Caps Lock
// toggles, and a key posts its press and release with the latched modifiers
// around it. The window that shows the buttons derives from it.
// Caps Lock is a lock of the window system that every keyboard shares, and a
// posted press and release of it toggles that lock: the latch sets it only
// for the keys it posts, and leaves it as it found it.
#pragma once

#include "ADebugWriter.h"
#include "ToolboxTypes.h"

class AOnscreenKeyboard {
public:
    static constexpr long kKeyCount = 108;
    static constexpr UInt8 kNoKey = 255;
    // Key numbers of the latching keys.
    static constexpr long kCapsLock = 73, kShiftLeft = 86, kShiftRight = 97, kControlLeft = 98, kOptionLeft = 99,
                          kCommandLeft = 100, kCommandRight = 102, kOptionRight = 103, kControlRight = 104;

    AOnscreenKeyboard() = default;
    virtual ~AOnscreenKeyboard() = default;
    AOnscreenKeyboard(const AOnscreenKeyboard&) = delete;
    AOnscreenKeyboard& operator=(const AOnscreenKeyboard&) = delete;

    // Shows the window on the screen (global bounds; empty: where the window system puts it), clear of keepClear
    // (the dashboard's frame; empty: nothing).
    virtual void ShowOn(const Rect& screen, const Rect& keepClear) = 0;
    virtual void Close(double seconds) = 0;
    // Modifiers down, the key down and up, modifiers up; with Caps Lock latched and the system's lock
    // off, the lock toggled on before and off after.
    virtual void PostKeyStroke(UInt8 keyCode, UInt8 character, unsigned long message);
    // Shows a latching key's state on its button.
    virtual void SetButtonForKey(long key, bool on) = 0;
    virtual const char* GetClassName() const = 0;

    // A key button was clicked.
    void HandleClickOnKey(long key);
    // A command id of four decimal digits is the key number minus 1; false for any other id.
    bool HandleCommand(OSType commandID);
    void ClearLatchableKeys(bool alsoCapsLock);
    unsigned long ModsMsgFieldFromBoolStates() const;
    bool AreAnyModifiersDown(bool ignoreCapsLock) const;
    bool FindKeyInfoForCommand(long key, UInt8& outCharacter, UInt8& outKeyCode, unsigned long& outMessage);

    static UInt8 VirtualKeyCode(long key);
    // The caption of a key's button by its control number (key number minus 1); nullptr for keys
    // whose caption does not follow Shift.
    static const char* KeyCaption(long controlNumber, bool shifted);
    bool IsShiftLatched() const { return mShiftLeft; }
    bool IsCapsLockOn() const { return mCapsLock; }

protected:
    virtual void PostOneKey(UInt8 keyCode, UInt8 character, bool down) = 0;
    // Whether the window system's own Caps Lock is on; false where it does not tell.
    virtual bool IsSystemCapsLockOn() { return false; }

private:
    void PostModifiersUpDown(bool down);
    void ToggleSystemCapsLock();

    UInt32 mDeadKeyState = 0;
    bool mCommandLeft = false, mCommandRight = false;
    bool mControlLeft = false, mControlRight = false;
    bool mShiftLeft = false, mShiftRight = false;
    bool mOptionLeft = false, mOptionRight = false;
    bool mCapsLock = false;
    ADebugWriter mDebug{"DebugOnScreenKeyboard"};
};

// The character a Mac virtual key code gives on the U.S. layout, with the
// Event Manager's modifier bits (Shift 0x0200, Caps Lock 0x0400) in modifiers.
UInt8 TranslateUSKey(UInt8 keyCode, unsigned long modifiers);
