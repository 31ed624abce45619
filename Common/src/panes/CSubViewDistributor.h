// A view that spreads its sub-panes evenly along its width inside a border,
// whenever its surroundings change. The relative and big-border kinds differ
// only in their flags.
#pragma once

#include "LView.h"

class CSubViewDistributor : public LView {
public:
    static constexpr ClassIDT class_ID = FourCC("svDs");
    explicit CSubViewDistributor(LStream* inStream);
    CSubViewDistributor(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo);
    void AdaptToNewSurroundings() override;

    bool mHorizontal = true;
    bool mRelative = false;  // handed to the distribution, which does not consult it
    SInt32 mBorder = 5;
};

class CSubViewRelativeDistributor : public CSubViewDistributor {
public:
    static constexpr ClassIDT class_ID = FourCC("svDr");
    explicit CSubViewRelativeDistributor(LStream* inStream) : CSubViewDistributor(inStream) { mRelative = true; }
};

class CSubviewBigBorderDistributor : public CSubViewDistributor {
public:
    static constexpr ClassIDT class_ID = FourCC("sBBd");
    explicit CSubviewBigBorderDistributor(LStream* inStream) : CSubViewDistributor(inStream) { mBorder = 8; }
};

void RedistributeSubs(LView* inView, bool inHorizontal, SInt32 inBorder, bool inRelative);
