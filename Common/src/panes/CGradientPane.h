// A pane that marks one corner of its superview: it covers that quarter and
// paints it in one colour, or fades from its colour to the window's
// background toward the corner. Corners: 0 left-top, 1 left-bottom,
// 2 right-top, 3 right-bottom.
#pragma once

#include "LPane.h"
#include "QuickDraw.h"

// Fades the rectangle from `from` to `to` in L-shaped bands that close in on
// the corner, which gets the `to` side. Equal colours draw nothing.
void DrawGradient(const Rect& r, const RGBColor& from, const RGBColor& to, int corner);

class CGradientPane : public LPane {
public:
    static constexpr ClassIDT class_ID = FourCC("GraP");

    enum EMode : SInt32 { kNothing = 0, kGradient = 1, kPaint = 2 };

    explicit CGradientPane(LStream* inStream) : LPane(inStream) {}
    explicit CGradientPane(const SPaneInfo& inPaneInfo) : LPane(inPaneInfo) {}
    ~CGradientPane() override = default;

    // Takes the quarter of the superview at that corner; another value is only kept.
    void SetCalPosition(int inCorner);
    // True when the mode or the colour changed.
    bool SetLook(SInt32 inMode, const RGBColor& inColor);

    int GetCorner() const { return mCorner; }
    SInt32 GetMode() const { return mMode; }
    const RGBColor& GetColor() const { return mColor; }

    void DrawSelf() override;

private:
    RGBColor mColor{0, 0, 0};
    int mCorner = 0;
    SInt32 mMode = kNothing;
};
