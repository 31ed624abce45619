// A view whose sub-panes abut one another along its length, the last one
// reaching its far edge; it records where each sub-pane begins. The list
// header lays out the pieces of a list's rows under its buttons with it.
#pragma once

#include <vector>

#include "LView.h"

class CSubviewExtender : public LView {
public:
    static constexpr ClassIDT class_ID = FourCC("svEx");
    explicit CSubviewExtender(LStream* inStream) : LView(inStream) {}

    void FinishCreateSelf() override;

    // For each sub-pane its leading edge from the view's, then the view's length.
    const std::vector<SInt32>& GetPositions() const { return mPositions; }
    // For each sub-pane the text offset of a bevel button (else 0), then 0.
    const std::vector<SInt32>& GetTextOffsets() const { return mTextOffsets; }

protected:
    bool mHorizontal = true;
    std::vector<SInt32> mPositions;
    std::vector<SInt32> mTextOffsets;
};

// The header bar above a list: clicks reach its buttons only while it is clickable.
class CListHeaderView : public CSubviewExtender {
public:
    static constexpr ClassIDT class_ID = FourCC("LsHD");
    explicit CListHeaderView(LStream* inStream) : CSubviewExtender(inStream) {}

    void Click(SMouseDownEvent& inMouseDown) override;
    bool mClickable = true;
};

// Resizes a pane (with refresh) so that its trailing edge reaches inEnd (port coordinates).
void Stretch(LPane* inPane, bool inHorizontal, SPoint32 inEnd);
