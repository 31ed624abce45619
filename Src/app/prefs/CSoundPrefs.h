// The board sounds: button accepted, button refused, and the touch sounds of
// pens and erasers. 0 is no sound.
#pragma once

#include "CStreamable.h"

class CSoundPrefs : public CStreamable {
public:
    CSoundPrefs() { InitializeSelf(); }

    void InitializeSelf() override;
    void StreamSelf(const CStreamData& data) override;

    SInt32 mButtonSound;
    SInt32 mPenTouchSound;
    SInt32 mErrorSound;
    SInt32 mEraserTouchSound;
};
