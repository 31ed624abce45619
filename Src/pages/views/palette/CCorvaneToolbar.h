// The floating window that carries the annotation palette while the board is
// shown full screen. It keeps its thickness whatever bounds it is given, and
// its standard (zoomed) place is the top-right corner of a display.
#pragma once

#include "CWindow.h"

class CCorvaneToolbar : public CWindow {
public:
    static constexpr ClassIDT class_ID = FourCC("TvTB");
    // The window data, then the largest width and height (16 bits each, -1 for none).
    explicit CCorvaneToolbar(LStream* inStream);
    CCorvaneToolbar(LCommander* inSuper, const Rect& inBounds, ConstStringPtr inTitle)
        : CWindow(inSuper, inBounds, inTitle, windAttr_Floating) {}
    ~CCorvaneToolbar() override = default;

    void FinishCreateSelf() override;
    // A rectangle wider than tall keeps the current thickness as its height, any other as its width.
    void DoSetBounds(const Rect& inBounds) override;
    // True when the content already lies at the standard bounds.
    virtual bool CalcStandardBounds(Rect& outStandard) const;
    // Zooming out moves the toolbar to its standard bounds; zooming in does nothing.
    void DoSetZoom(bool inZoomOut);

    // The display whose corner is the standard place; nullptr: the window's home display.
    void SetDisplay(GDHandle inDisplay) { mDisplay = inDisplay; }
    GDHandle GetDisplay() const { return mDisplay; }
    // The largest width and height of the window; -1 for no limit.
    void SetMaxSize(SInt16 inMaxWidth, SInt16 inMaxHeight) {
        mMaxWidth = inMaxWidth;
        mMaxHeight = inMaxHeight;
    }

private:
    GDHandle mDisplay = nullptr;
    SInt16 mMaxWidth = -1;
    SInt16 mMaxHeight = -1;
};
