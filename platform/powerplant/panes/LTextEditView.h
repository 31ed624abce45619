// A view of wrapped text with its own small text record: destination and view
// rectangles, line height, line starts. Drawing erases the view rectangle
// first unless a subclass turns that off.
#pragma once

#include <string>
#include <vector>

#include "LCommander.h"
#include "LView.h"

struct TERecord {
    Rect destRect;
    Rect viewRect;
    SInt16 lineHeight = 0;  // 0: from the font
    SInt16 fontAscent = 0;
    SInt16 just = 0;
    std::vector<SInt32> lineStarts;  // byte offsets; one past the last line at the end
};

enum : UInt16 {
    textAttr_MultiStyle = 0x8000,
    textAttr_Editable = 0x4000,
    textAttr_Selectable = 0x2000,
    textAttr_WordWrap = 0x1000
};

class LTextEditView : public LView, public LCommander {
public:
    LTextEditView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo, UInt16 inAttributes, ResIDT inTraits);
    explicit LTextEditView(LStream* inStream);  // view data, attributes, text traits id, text

    void SetTextPtr(const void* inText, SInt32 inLength);
    const std::string& GetText() const { return mText; }
    UInt16 GetAttributes() const { return mTextAttributes; }
    TERecord& GetTextRecord() { return mTE; }
    void TECalText();  // lays the lines out again in the destination rectangle
    SInt32 CalcTEHeight() const;
    SInt32 CountLines() const { return SInt32(mTE.lineStarts.size()) - 1; }
    void DrawSelf() override;

protected:
    void InitTextEdit();
    bool mEraseBackground = true;  // the view rectangle is erased before the text is drawn
    std::string mText;
    UInt16 mTextAttributes = textAttr_Selectable | textAttr_WordWrap;
    ResIDT mTextTraitsID = 0;
    TERecord mTE;
};
