/*
 * Paints straight to the screen when PaintRect is called and repaints from mBlack when the window
 * is redrawn. Only painting the whole window sets that flag, so a redraw drops the rectangles
 * painted since.
 */
#include "CAutoAlignmentWindow.h"

#include <algorithm>

#include "Events.h"
#include "FrameworkMessages.h"
#include "QDGuards.h"

namespace {

SInt16 Clamp16(SInt32 value) { return SInt16(std::clamp<SInt32>(value, -32768, 32767)); }

}  // namespace

void CAutoAlignmentWindow::PaintRect(const CSearchRect* inRect, bool inBlack) {
    Rect frame;
    CalcLocalFrameRect(frame);
    Rect area = frame;
    if (inRect == nullptr) {
        // Recorded before FocusDraw, so a later redraw has the right colour even if nothing can be
        // drawn now.
        mBlack = inBlack;
    } else {
        // Added in 32 bits and then clamped: an edge at 40000 becomes 32767 instead of wrapping to
        // a negative one.
        const Rect wanted{Clamp16(frame.top + inRect->top), Clamp16(frame.left + inRect->left),
                          Clamp16(frame.top + inRect->bottom), Clamp16(frame.left + inRect->right)};
        if (!::SectRect(&wanted, &frame, &area)) return;
    }
    if (!FocusDraw()) return;
    {
        StColorPenState pen;
        RGBForeColor(inBlack ? &QDColors::kBlack : &QDColors::kWhite);
        ::PaintRect(&area);
    }
    // The board's light sensors are to see it at once, not after the event loop's next turn.
    PaintNow();
}

void CAutoAlignmentWindow::DrawSelf() {
    Rect frame;
    CalcLocalFrameRect(frame);
    StColorPenState pen;
    RGBForeColor(mBlack ? &QDColors::kBlack : &QDColors::kWhite);
    ::PaintRect(&frame);
}

bool CAutoAlignmentWindow::HandleKeyPress(const EventRecord& inKeyEvent) {
    if (UInt8(inKeyEvent.message & charCodeMask) == char_Escape) {
        ListenToMessage(msg_Cancel, nullptr);
        return true;
    }
    return CDialog::HandleKeyPress(inKeyEvent);
}
