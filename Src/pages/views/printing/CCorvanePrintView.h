// One printed sheet: a header band with the document's name, the page's
// title and "page n of m", over a board view that draws the page fitted to
// the rest of the sheet. The print preview shows the same sheet scaled down.
#pragma once

#include "LView.h"
#include "StringListIDs.h"

class CBoardView;
class CPenList;

class CCorvanePrintView : public LView {
public:
    static constexpr ClassIDT class_ID = FourCC("Tvpr");

    explicit CCorvanePrintView(LStream* inStream) : LView(inStream) {}

    // Lays the sheet out for a page rectangle (relative to the paper's top-left) drawn at inDPI, the
    // header's text at least inLeastTextSize pixels (a preview's small sheet stays readable).
    void SetPageSize(Rect inPage, float inDPI, SInt32 inLeastTextSize = 0);
    // inTitle is borrowed and must outlive the drawing; nullptr draws no header.
    void SetContents(ConstStringPtr inTitle, CPenList* inPage, SInt32 inPageNumber, SInt32 inPageCount);
    void DrawSelf() override;

    SInt32 GetTextSize() const { return mTextSize; }
    SInt32 GetHeaderHeight() const { return mHeaderHeight; }
    CBoardView* GetBoardView() const { return mBoardView; }

private:
    CBoardView* mBoardView = nullptr;
    SInt32 mFontNumber = 3;
    SInt32 mTextSize = 9;
    SInt32 mPageNumber = 0;
    SInt32 mPageCount = 0;
    SInt32 mHeaderHeight = 0;
    ConstStringPtr mTitle = nullptr;
};

// The header's text size at a resolution: 9 points, never under 2 pixels.
SInt32 PrintHeaderTextSize(float inDPI);
// The least text size of the preview's header: the size of the sheet's own text on the screen.
constexpr SInt32 kPreviewHeaderTextSize = 9;
