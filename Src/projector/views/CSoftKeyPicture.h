// A picture pane for a layout of soft-key strips: it shows its picture while
// its value is on and broadcasts its pane id when clicked.
#pragma once

#include "CPicture.h"
#include "LBroadcaster.h"

class CSoftKeyPicture : public CPicture, public LBroadcaster {
public:
    static constexpr ClassIDT class_ID = FourCC("skPT");

    explicit CSoftKeyPicture(LStream* stream);

    void SetValue(SInt32 value) override;
    void ClickSelf(const SMouseDownEvent& event) override;

private:
    ResIDT mShownPicture;
};
