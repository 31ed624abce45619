// Static text with its own drawing: shortened to the frame when too wide,
// dimmed while inactive, never drawn disabled, and optionally resized to fit
// its text whenever the text changes.
#pragma once

#include "LStaticText.h"

class CStaticText : public LStaticText {
public:
    static constexpr ClassIDT class_ID = FourCC("StAt");
    explicit CStaticText(LStream* inStream);
    CStaticText(const SPaneInfo& inPaneInfo, ConstStringPtr inText, ResIDT inTextTraits);

    void SetDescriptor(ConstStringPtr inText) override;
    void ResizeToFit();
    void DrawSelf() override;
    bool IsEnabled() const override { return true; }

    SInt32 mTruncation = 0;  // where TruncString shortens (0: at the end); -1: not at all
    bool mResizeToFit = false;
    bool mDimWhenInactive = true;

protected:
    void EnableSelf() override {}
    void DisableSelf() override {}
};
