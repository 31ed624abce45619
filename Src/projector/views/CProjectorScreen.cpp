/*
 * Draws the three calibration shapes, and shows one of them as a full-window backdrop.
 * AlignPattern::Draw is a free function so that the backdrop can use it with an outline and a
 * dialog in front can paint the same shape without one.
 */
#include "CProjectorScreen.h"

#include "QDGuards.h"

namespace {

// The instructions ask for the corners of the bright shape: the first shape is the whole screen, so its own colour
// must be bright, as the instructions' sketch draws it.
constexpr RGBColor kShapeFill{0x98BE, 0x98BE, 0xB5DB};
constexpr RGBColor kShapeOutline{0xFFFF, 0xFFFF, 0xFFFF};
constexpr RGBColor kBackground = QDColors::kBlack;

void PaintFrameBlack(const Rect& frame) {
    RGBForeColor(&kBackground);
    PaintRect(&frame);
}

}  // namespace

void AlignPattern::Draw(const Rect& frame, SInt32 pattern, bool framed) {
    StColorPenState pen;
    // The shapes are built on thirds of the frame: 1024 by 768 gives 341 and 256, so the middle
    // rectangle runs from 341 to 683 across and from 256 to 512 down.
    const SInt16 w3 = SInt16((frame.right - frame.left) / 3);
    const SInt16 h3 = SInt16((frame.bottom - frame.top) / 3);
    if (framed) PenSize(3, 3);
    // The fill comes first, as the outline runs along the inside edge and would be painted over.
    const auto fillAndFrame = [&](auto paint, auto outline) {
        RGBForeColor(&kShapeFill);
        paint();
        if (!framed) return;
        RGBForeColor(&kShapeOutline);
        outline();
    };
    switch (pattern) {
        case kWholeScreen:
            fillAndFrame([&] { PaintRect(&frame); }, [&] { FrameRect(&frame); });
            break;
        case kMiddleRectangle: {
            PaintFrameBlack(frame);
            Rect inner = frame;
            InsetRect(&inner, w3, h3);
            fillAndFrame([&] { PaintRect(&inner); }, [&] { FrameRect(&inner); });
            break;
        }
        case kOctagon: {
            PaintFrameBlack(frame);
            // Between OpenPoly and ClosePoly the lines are recorded, not drawn. The path goes
            // clockwise from the top edge and returns to its start, so the frame closes; KillPoly
            // then frees the polygon.
            PolyHandle octagon = OpenPoly();
            MoveTo(SInt16(frame.left + w3), frame.top);
            LineTo(SInt16(frame.right - w3), frame.top);
            LineTo(frame.right, SInt16(frame.top + h3));
            LineTo(frame.right, SInt16(frame.bottom - h3));
            LineTo(SInt16(frame.right - w3), frame.bottom);
            LineTo(SInt16(frame.left + w3), frame.bottom);
            LineTo(frame.left, SInt16(frame.bottom - h3));
            LineTo(frame.left, SInt16(frame.top + h3));
            LineTo(SInt16(frame.left + w3), frame.top);
            ClosePoly();
            fillAndFrame([&] { PaintPoly(octagon); }, [&] { FramePoly(octagon); });
            KillPoly(octagon);
            break;
        }
        // Any other pattern number paints nothing.
        default:
            break;
    }
}

void CProjectorScreen::DrawSelf() {
    Rect frame;
    CalcLocalFrameRect(frame);
    AlignPattern::Draw(frame, mAlignPattern, true);
}

void CProjectorScreen::NextAlignPattern() {
    ++mAlignPattern;
    Refresh();
}
