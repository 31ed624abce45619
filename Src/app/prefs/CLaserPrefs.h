// Laser boards: the soft-key strip, its position and the board's time-out.
#pragma once

#include "CStreamable.h"

class CLaserPrefs : public CStreamable {
public:
    CLaserPrefs() { InitializeSelf(); }

    void InitializeSelf() override;
    void StreamSelf(const CStreamData& data) override;

    bool mSoftKeyStrip;
    SInt32 mSoftKeyPosition;
    SInt32 mLaserTimeout;
};
