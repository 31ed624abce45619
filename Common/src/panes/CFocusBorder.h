// The focus ring drawn around the pane that has the keyboard focus, with a
// notch where it would run under the window's grow box.
#pragma once

#include "LFocusBox.h"

class LView;

class CFocusBorder : public LFocusBox {
public:
    static constexpr ClassIDT class_ID = FourCC("FcBr");
    explicit CFocusBorder(bool inPlainColor);  // disabled
    explicit CFocusBorder(LStream* inStream);

    static constexpr SInt32 GetBorderWidth() { return 2; }
    void InitializeFrame(LView* inSuper, Rect& inPortBox);
    RgnHandle GetBoxRegion(const Rect& inRect) override;
    virtual RgnHandle InternalBoxRegion(const Rect& inRect, bool inInnerOnly);
    void DrawSelf() override;

    bool mPlainColor = false;
    bool mHiding = false;

protected:
    void ShowSelf() override;
    void HideSelf() override;
};
