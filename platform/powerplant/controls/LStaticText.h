// Static text and captions: a line of Mac OS Roman text drawn in the pane's
// text traits, justified in its frame.
#pragma once

#include <string>

#include "LPane.h"

class LStaticText : public LPane {
public:
    LStaticText(const SPaneInfo& inPaneInfo, ConstStringPtr inText, ResIDT inTextTraitsID);
    explicit LStaticText(LStream* inStream);  // pane data, text, text traits id

    StringPtr GetDescriptor(Str255 outDescriptor) const override;
    void SetDescriptor(ConstStringPtr inDescriptor) override;
    // A number, shown as its decimal text.
    void SetValue(SInt32 inValue) override;
    const std::string& GetText() const { return mText; }
    ResIDT GetTextTraitsID() const { return mTextTraitsID; }
    void SetTextTraitsID(ResIDT inID) { mTextTraitsID = inID; }
    void DrawSelf() override;

protected:
    std::string mText;
    ResIDT mTextTraitsID = 0;
};

class LCaption : public LStaticText {
public:
    using LStaticText::LStaticText;
};

// Shortens text to fit a width, with an ellipsis at the end (truncEnd) or in the middle (truncMiddle).
enum : SInt16 { truncEnd = 0, truncMiddle = 0x4000 };
// Answers whether it shortened the text.
bool TruncString(SInt16 inWidth, Str255 ioText, SInt16 inTruncWhere);
