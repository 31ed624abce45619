/*
 * Adjusts a text view's frame, line height and text rectangles, and draws the text without its
 * background.
 */
#include "CTextEditView.h"

void CTextEditView::AdjustBottom() {
    const SInt32 lineHeight = mTE.lineHeight > 0 ? mTE.lineHeight : 1;
    const SInt32 lines = mFrameSize.height / lineHeight;
    const SInt16 oldHeight = mFrameSize.height;
    ResizeFrameTo(mFrameSize.width, SInt16(lines * lineHeight), true);
    // Negative when the frame was cut: height 100 with lines of 14 becomes 98 and records -2. Call
    // RestoreBottom before adjusting again, as a second call overwrites the record.
    mBottomAdjust = mFrameSize.height - oldHeight;
}

void CTextEditView::RestoreBottom() {
    if (mBottomAdjust != 0) {
        ResizeFrameBy(0, SInt16(-mBottomAdjust), true);
        mBottomAdjust = 0;
    }
}

void CTextEditView::IncreaseLineHeight(double inFactor) {
    // The factor is the increase, not the ratio: 0.5 turns 12 into 18.
    mTE.lineHeight = SInt16(SInt32(mTE.lineHeight * inFactor + mTE.lineHeight));
    TECalText();
}

void CTextEditView::CenterVertically() {
    const SInt32 h = CalcTEHeight();
    Rect dest = mTE.destRect;
    // Text taller than the frame gives a negative offset, so it overhangs evenly.
    dest.bottom = SInt16(dest.top + h);
    ::OffsetRect(&dest, 0, SInt16((mFrameSize.height - h) / 2));
    mTE.destRect = mTE.viewRect = dest;
    TECalText();
}

void CTextEditView::DrawSelf() {
    // Over its own background: the text record's rectangles are not drawn.
    const bool erase = mEraseBackground;
    mEraseBackground = false;
    struct Restore {
        bool& flag;
        bool value;
        // Runs even if the base class's drawing throws, so the flag is not lost.
        ~Restore() { flag = value; }
    } restore{mEraseBackground, erase};
    LTextEditView::DrawSelf();
}

bool CTextEditView::ObeyCommand(CommandT inCommand, void* ioParam) {
    // Unselectable text refuses to be tabbed into.
    if (inCommand == msg_TabSelect && !(mTextAttributes & textAttr_Selectable)) {
        return false;
    }
    return LTextEditView::ObeyCommand(inCommand, ioParam);
}
