/*
 * Paints a ring two pixels wide just inside the pane's frame, in the highlight colour of the
 * application's palette.
 */
#include "LFocusBox.h"

#include <QApplication>
#include <QPalette>

#include "QDPort.h"

LFocusBox::LFocusBox() = default;

LFocusBox::LFocusBox(LStream* inStream) : LPane(inStream) {}

bool LFocusBox::PointIsInFrame(SInt32, SInt32) const { return false; }

// Subtracts an inset rectangle from the frame: a frame of 100 by 50 loses its inner 96 by 46.
RgnHandle LFocusBox::GetBoxRegion(const Rect& inFrame) {
    RgnHandle outer = ::NewRgn();
    RgnHandle inner = ::NewRgn();
    ::RectRgn(outer, &inFrame);
    Rect in = inFrame;
    ::InsetRect(&in, 2, 2);
    ::RectRgn(inner, &in);
    ::DiffRgn(outer, inner, outer);
    ::DisposeRgn(inner);
    return outer;
}

void LFocusBox::DrawSelf() {
    Rect frame;
    CalcLocalFrameRect(frame);
    RgnHandle ring = GetBoxRegion(frame);
    RGBColor saved;
    ::GetForeColor(&saved);
    const RGBColor accent = GetFocusAccentColor();
    ::RGBForeColor(&accent);
    ::PaintRgn(ring);
    ::RGBForeColor(&saved);
    ::DisposeRgn(ring);
}

RGBColor GetFocusAccentColor() {
    // The widget palette is read only if a QApplication exists; otherwise a fixed blue is used.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        return QDColor::FromQRgb(QApplication::palette().color(QPalette::Active, QPalette::Highlight).rgb());
    }
    return RGBColor{0x3333, 0x6666, 0xCCCC};
}
