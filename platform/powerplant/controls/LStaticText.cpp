/*
 * Holds a text, redraws when it changes and draws it line by line in the pane's text traits. A
 * number set as the value becomes the text itself, so descriptor and value share one string.
 * TruncString stands apart and shortens a Pascal string in place, measured in the port's current
 * font.
 */
#include "LStaticText.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "LControl.h"
#include "LStream.h"
#include "TextUtils.h"
#include "UTextTraits.h"

LStaticText::LStaticText(const SPaneInfo& inPaneInfo, ConstStringPtr inText, ResIDT inTextTraitsID)
    : LPane(inPaneInfo), mText(PString::ToString(inText)), mTextTraitsID(inTextTraitsID) {}

LStaticText::LStaticText(LStream* inStream) : LPane(inStream) {
    Str255 text;
    inStream->ReadPString(text);
    mText = PString::ToString(text);
    *inStream >> mTextTraitsID;
}

StringPtr LStaticText::GetDescriptor(Str255 outDescriptor) const {
    PString::Assign(outDescriptor, mText);
    return outDescriptor;
}

void LStaticText::SetDescriptor(ConstStringPtr inDescriptor) {
    std::string text = PString::ToString(inDescriptor);
    if (text != mText) {
        mText = std::move(text);
        Refresh();
    }
}

void LStaticText::SetValue(SInt32 inValue) {
    const std::string text = std::to_string(inValue);
    if (text != mText) {
        mText = text;
        Refresh();
    }
}

void LStaticText::DrawSelf() {
    Rect frame;
    CalcLocalFrameRect(frame);
    const SInt16 just = UTextTraits::SetPortTextTraits(mTextTraitsID);
    FontInfo info;
    ::GetFontInfo(&info);
    // At least 1, so that each pass moves down and the loop ends at the frame's bottom.
    const SInt16 lineHeight = SInt16(std::max(1, info.ascent + info.descent + info.leading));
    // A carriage return (or a line feed) starts a new line: texts in the resources break their lines so.
    Rect line = frame;
    std::size_t start = 0;
    // Start may equal the size, which gives the empty line after a final break. "ab\rcd" draws 0
    // to 2, then 3 to 5, and stops at start 6. A return followed by a line feed counts as two
    // breaks.
    while (start <= mText.size() && line.top < frame.bottom) {
        const std::size_t end = std::min(mText.find_first_of("\r\n", start), mText.size());
        UTextDrawing::DrawWithJustification(reinterpret_cast<const unsigned char*>(mText.data()) + start,
                                            SInt32(end - start), line, just);
        line.top = SInt16(line.top + lineHeight);
        start = end + 1;
    }
}

bool TruncString(SInt16 inWidth, Str255 ioText, SInt16 inTruncWhere) {
    if (::StringWidth(ioText) <= inWidth) {
        return false;
    }
    const unsigned char ellipsis = 0xC9;  // in Mac OS Roman
    std::string text(reinterpret_cast<const char*>(ioText + 1), ioText[0]);
    auto widthOf = [](const std::string& s) { return ::TextWidth(s.data(), 0, SInt16(s.size())); };
    std::string shortened;
    // Drops one more character each time until text and ellipsis fit, so the longest fit wins. In
    // the middle, keeping 5 of "abcdefgh" puts "abc" before the ellipsis and "gh" after it. If
    // nothing fits, the ellipsis alone remains.
    for (std::size_t keep = text.size(); keep-- > 0;) {
        if (inTruncWhere == truncMiddle) {
            const std::size_t head = (keep + 1) / 2;
            shortened = text.substr(0, head) + char(ellipsis) + text.substr(text.size() - (keep - head));
        } else {
            shortened = text.substr(0, keep) + char(ellipsis);
        }
        if (widthOf(shortened) <= inWidth) {
            break;
        }
    }
    PString::Assign(ioText, shortened);
    return true;
}
