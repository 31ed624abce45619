// The small view of a page at the side of each panel of the document
// window: it neither zooms nor takes document commands, fits its board to
// its frame, shows its page in the window when it becomes the target, and
// can flash to confirm a snapshot.
#pragma once

#include "CBoardView.h"

class CSmallBoardView : public CBoardView {
public:
    static constexpr ClassIDT class_ID = FourCC("Smal");
    // The header above a small board in the layouts that show one, which the board listens to.
    static constexpr PaneIDT kHeaderID = FourCC("SHdr");
    explicit CSmallBoardView(LStream* inStream);
    CSmallBoardView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo);
    ~CSmallBoardView() override = default;

    void ResizeFrameBy(SInt16 inWidthDelta, SInt16 inHeightDelta, Boolean inRefresh) override;
    void BeTarget() override;
    // Inverts the visible image in the highlight colour; a second call restores it.
    void SpecialHilite(bool inOn);
};
