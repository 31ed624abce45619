// A sheet of paper in a dialog: the paper's shape scaled into the view,
// white with a black frame, with the printed sheet laid out on it as the
// document's print settings place it.
#pragma once

#include "CInsertView.h"

class APrintDocument;

class CCorvanePaperView : public CInsertView {
public:
    static constexpr ClassIDT class_ID = FourCC("Papr");

    explicit CCorvanePaperView(LStream* inStream) : CInsertView(inStream) {}

    // Nothing for a null document.
    void SetupPaper(APrintDocument* inDoc);
    void DrawSelf() override;
    void AdaptToSuperFrameSize(SInt32 inSurrWidthDelta, SInt32 inSurrHeightDelta, Boolean inRefresh) override;

private:
    APrintDocument* mDoc = nullptr;
};
