// How backdrop pictures are drawn on pages.
#pragma once

#include "CStreamable.h"

class CBackdropPrefs : public CStreamable {
public:
    CBackdropPrefs() { InitializeSelf(); }

    void InitializeSelf() override;
    void StreamSelf(const CStreamData& data) override;

    bool mKeepAspect;
    bool mFitInside;      // always on
    bool mFrameBackdrop;  // always on
    bool mMarkBackdropPages;
};
