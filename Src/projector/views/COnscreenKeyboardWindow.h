// The on-screen keyboard's window: one button per key, laid out as a full
// U.S. keyboard, in a tool window that never takes the focus, so the keys it
// posts reach the program in front. The latching keys stay pressed while
// latched, and the symbol keys show their shifted captions while Shift is.
// It opens where the place rule of KeyboardPlace puts it, whatever the
// window manager's own policy.
#pragma once

#include <memory>

#include "AOnscreenKeyboard.h"

class AEventPoster;
class LKeyboardWindow;

class COnscreenKeyboardWindow : public AOnscreenKeyboard {
public:
    // The window shows once ShowOn is called; without a poster the keys post nothing.
    explicit COnscreenKeyboardWindow(std::unique_ptr<AEventPoster> poster);
    ~COnscreenKeyboardWindow() override;

    void ShowOn(const Rect& screen, const Rect& keepClear) override;
    void Close(double seconds) override;
    void SetButtonForKey(long key, bool on) override;
    const char* GetClassName() const override { return "COnscreenKeyboardWindow"; }

protected:
    void PostOneKey(UInt8 keyCode, UInt8 character, bool down) override;
    bool IsSystemCapsLockOn() override;

private:
    void SetUpKeyCapsForModifiers();

    std::unique_ptr<AEventPoster> mPoster;
    std::unique_ptr<LKeyboardWindow> mWindow;
    bool mCaptionsShifted = false;
};
