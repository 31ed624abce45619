/*
 * Paints a quarter of a superview flat or as a fade. SetCalPosition chooses the corner and the
 * frame, SetLook the mode and colour, and DrawSelf turns them into pixels, taking the far colour
 * of the fade from the port's background. DrawGradient keeps no state of its own, so it serves
 * alike for an off-screen world and for the window.
 */
#include "CGradientPane.h"

#include <algorithm>
#include <cstdlib>

#include "LGWorld.h"
#include "LView.h"
#include "QDGuards.h"

namespace {

// Signed arithmetic lets a channel fall as well as rise: from 1000 to 0 in 10 steps, step 3 gives
// 700.
UInt16 Between(UInt16 from, UInt16 to, int step, int steps) {
    return UInt16(int(from) + step * (int(to) - int(from)) / steps);
}

}  // namespace

void DrawGradient(const Rect& r, const RGBColor& from, const RGBColor& to, int corner) {
    const int size = std::min(r.right - r.left, r.bottom - r.top);
    // One step per unit of the widest channel difference, but no more than there are pixels. A
    // size of 100 and a difference of 30 give 30 steps with a pen of 3, covering 90 pixels; a
    // difference of 5000 gives 100 steps of 1.
    int steps = std::max({std::abs(int(to.red) - int(from.red)), std::abs(int(to.green) - int(from.green)),
                          std::abs(int(to.blue) - int(from.blue))});
    if (steps == 0 || size <= 0) return;
    int pen = 1;
    if (steps >= size) {
        steps = size;
    } else {
        pen = size / steps;
    }
    StColorPenState saved;
    Rect rest = r;
    for (int i = 0; i < steps; ++i) {
        const RGBColor colour{Between(from.red, to.red, i, steps), Between(from.green, to.green, i, steps),
                              Between(from.blue, to.blue, i, steps)};
        RGBForeColor(&colour);
        // The two edges away from the corner, a pen wide, then the band moves in.
        const bool alongBottom = corner == 0 || corner == 2;
        // Corner 0 loses strips at the bottom and right, so the rest shrinks toward the left top.
        const bool alongRight = corner == 0 || corner == 1;
        Rect across = rest;
        if (alongBottom) {
            across.top = SInt16(rest.bottom - pen);
        } else {
            across.bottom = SInt16(rest.top + pen);
        }
        Rect down = rest;
        if (alongRight) {
            down.left = SInt16(rest.right - pen);
        } else {
            down.right = SInt16(rest.left + pen);
        }
        PaintRect(&across);
        PaintRect(&down);
        if (alongBottom) {
            rest.bottom = SInt16(rest.bottom - pen);
        } else {
            rest.top = SInt16(rest.top + pen);
        }
        if (alongRight) {
            rest.right = SInt16(rest.right - pen);
        } else {
            rest.left = SInt16(rest.left + pen);
        }
    }
}

void CGradientPane::SetCalPosition(int inCorner) {
    mCorner = inCorner;
    LView* super = GetSuperView();
    if (super == nullptr || inCorner < 0 || inCorner > 3) return;
    SDimension16 outer;
    super->GetFrameSize(outer);
    // Rounds down: in a superview 401 wide the pane is 200 wide, and at a right corner it starts
    // at 201.
    const SInt16 width = SInt16(outer.width / 2);
    const SInt16 height = SInt16(outer.height / 2);
    ResizeFrameTo(width, height, true);
    const bool right = inCorner >= 2;
    const bool bottom = inCorner == 1 || inCorner == 3;
    PlaceInSuperFrameAt(right ? outer.width - width : 0, bottom ? outer.height - height : 0, true);
}

bool CGradientPane::SetLook(SInt32 inMode, const RGBColor& inColor) {
    if (mMode == inMode && mColor == inColor) return false;
    mMode = inMode;
    mColor = inColor;
    Refresh();
    return true;
}

void CGradientPane::DrawSelf() {
    Rect frame;
    CalcLocalFrameRect(frame);
    if (mMode == kPaint) {
        StColorPenState saved;
        RGBForeColor(&mColor);
        PaintRect(&frame);
        return;
    }
    if (mMode != kGradient) return;
    // Read before the off-screen world becomes the current port.
    RGBColor background;
    GetBackColor(&background);
    GrafPtr port = nullptr;
    GetPort(&port);
    try {
        // Drawn aside and copied in one piece, so the bands never flicker.
        LGWorld world(frame, 0, 0, nullptr, nullptr, &background);
        {
            StGrafPortSaver saver(world.GetMacGWorld());
            DrawGradient(frame, mColor, background, mCorner);
        }
        world.CopyImage(port, frame);
    } catch (const LGWorldError&) {
        // Without an off-screen world the bands go straight to the port.
        DrawGradient(frame, mColor, background, mCorner);
    }
}
