// A scroller whose scroll bars can be hidden one by one and which handles an
// image smaller than its frame (the bars then show the centring offset).
#pragma once

#include "LScrollerView.h"

class CScrollerView : public LScrollerView {
public:
    static constexpr ClassIDT class_ID = FourCC("SclV");
    explicit CScrollerView(LStream* inStream);
    CScrollerView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo, SInt16 inHorizLeftIndent,
                  SInt16 inHorizRightIndent, SInt16 inVertTopIndent, SInt16 inVertBottomIndent);

    void ShowHorizontal(bool inShow);
    void ShowVertical(bool inShow);
    void AdjustScrollBars() override;
    void DrawSelf() override;
    void Draw(RgnHandle inSuperDrawRgn) override;

    bool mCenteredScrollBars = true;
    bool mDrawCorner = true;
    bool mVerticalShown = true;
    bool mHorizontalShown = true;
};

class CNoBorderScrollerView : public CScrollerView {
public:
    static constexpr ClassIDT class_ID = FourCC("SNBv");
    explicit CNoBorderScrollerView(LStream* inStream) : CScrollerView(inStream) { mDrawCorner = false; }
};
