/*
 * Breaks a text into lines and draws them one under another. TECalText records where each line
 * starts plus the end of the last, so line n runs from entry n to entry n + 1, and DrawSelf relies
 * on that extra entry. InitTextEdit must set the rectangles first, as the wrapping width comes
 * from them.
 */
#include "LTextEditView.h"

#include "LStream.h"
#include "UTextTraits.h"

LTextEditView::LTextEditView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo, UInt16 inAttributes,
                             ResIDT inTraits)
    : LView(inPaneInfo, inViewInfo), mTextAttributes(inAttributes), mTextTraitsID(inTraits) {
    InitTextEdit();
}

LTextEditView::LTextEditView(LStream* inStream) : LView(inStream) {
    Str255 text;
    *inStream >> mTextAttributes >> mTextTraitsID;
    inStream->ReadPString(text);
    // The first byte of a Pascal string is its length, so the stream supplies at most 255
    // characters.
    mText.assign(reinterpret_cast<const char*>(text + 1), text[0]);
    InitTextEdit();
}

void LTextEditView::InitTextEdit() {
    Rect frame;
    CalcLocalFrameRect(frame);
    mTE.destRect = mTE.viewRect = frame;
    const TextTraitsRecord traits = UTextTraits::Load(mTextTraitsID);
    mTE.just = traits.justification;
    // Font metrics need a port; without one the traits' size stands in.
    mTE.lineHeight = SInt16(traits.size + traits.size / 4);
    mTE.fontAscent = traits.size;
    TECalText();
}

void LTextEditView::SetTextPtr(const void* inText, SInt32 inLength) {
    mText.assign(static_cast<const char*>(inText), std::size_t(inLength < 0 ? 0 : inLength));
    TECalText();
    Refresh();
}

void LTextEditView::TECalText() {
    mTE.lineStarts.clear();
    const SInt32 width = mTE.destRect.right - mTE.destRect.left;
    SInt32 start = 0;
    const SInt32 length = SInt32(mText.size());
    mTE.lineStarts.push_back(0);
    while (start < length) {
        // The longest run of whole words that fits, or a forced break at a return.
        SInt32 end = start;
        SInt32 lastBreak = -1;
        while (end < length && mText[std::size_t(end)] != '\r' && mText[std::size_t(end)] != '\n') {
            // Noted before the width test, so a space that overflows still ends its line instead
            // of starting the next.
            if (mText[std::size_t(end)] == ' ') lastBreak = end + 1;
            const SInt16 w = ::GetQDPort() != nullptr
                                 ? ::TextWidth(mText.data(), SInt16(start), SInt16(end - start + 1))
                                 : SInt16((end - start + 1) * 7);
            // Without word wrap only returns break lines. At 7 pixels a character and a width of
            // 28, "ab cd" overflows at the d and goes back to the break at 3, giving starts 0, 3,
            // 5. A word too long for the line is cut, but keeps at least one character.
            if ((mTextAttributes & textAttr_WordWrap) && w > width && end > start) {
                if (lastBreak > start) end = lastBreak;
                break;
            }
            ++end;
        }
        if (end < length && (mText[std::size_t(end)] == '\r' || mText[std::size_t(end)] == '\n')) ++end;
        // Each pass must advance, or the loop would never end.
        if (end == start) ++end;
        start = end;
        mTE.lineStarts.push_back(start);
    }
    // An empty text still gets one empty line, with starts 0 and 0.
    if (mTE.lineStarts.size() == 1) mTE.lineStarts.push_back(0);
}

SInt32 LTextEditView::CalcTEHeight() const { return SInt32(CountLines()) * mTE.lineHeight; }

void LTextEditView::DrawSelf() {
    UTextTraits::SetPortTextTraits(mTextTraitsID);
    if (mEraseBackground) {
        ::EraseRect(&mTE.viewRect);
    }
    // v is the baseline, so each line's rectangle begins one ascent above it.
    SInt16 v = SInt16(mTE.destRect.top + mTE.fontAscent);
    for (SInt32 line = 0; line < CountLines(); ++line) {
        const SInt32 start = mTE.lineStarts[std::size_t(line)];
        // The line's range includes the return that ended it, which is trimmed so that it is not
        // drawn.
        SInt32 end = mTE.lineStarts[std::size_t(line + 1)];
        while (end > start && (mText[std::size_t(end - 1)] == '\r' || mText[std::size_t(end - 1)] == '\n')) --end;
        Rect lineRect{SInt16(v - mTE.fontAscent), mTE.destRect.left, SInt16(v - mTE.fontAscent + mTE.lineHeight),
                      mTE.destRect.right};
        UTextDrawing::DrawWithJustification(reinterpret_cast<const unsigned char*>(mText.data()) + start, end - start,
                                            lineRect, mTE.just);
        v = SInt16(v + mTE.lineHeight);
    }
}
