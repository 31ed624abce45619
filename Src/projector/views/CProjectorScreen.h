// The backdrop of a manual projector calibration: it covers the projected
// display with the shape whose corners the presenter touches (the whole
// screen, then the middle rectangle, then the octagon), outlined so the
// corners stand out on the board.
#pragma once

#include "CWindow.h"

namespace AlignPattern {

enum : SInt32 { kWholeScreen = 1, kMiddleRectangle = 2, kOctagon = 3 };

// Paints the pattern over the frame; framed shapes also get the outline.
void Draw(const Rect& frame, SInt32 pattern, bool framed);

}  // namespace AlignPattern

class CProjectorScreen : public CWindow {
public:
    static constexpr ClassIDT class_ID = FourCC("PrjS");
    static constexpr ResIDT kResourceID = 1008;

    explicit CProjectorScreen(LStream* inStream) : CWindow(inStream) {}
    ~CProjectorScreen() override = default;

    void DrawSelf() override;
    void NextAlignPattern();
    SInt32 GetAlignPattern() const { return mAlignPattern; }

private:
    SInt32 mAlignPattern = AlignPattern::kWholeScreen;
};
