// A view that lays its sub-panes out again, transposed, whenever its frame
// changes between wider-than-high and not (the tool palette).
#pragma once

#include "CBaseView.h"

class CReorientableView : public CBaseView {
public:
    static constexpr ClassIDT class_ID = FourCC("RorV");
    explicit CReorientableView(LStream* inStream);
    CReorientableView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo);

    void AdaptToNewSurroundings() override;
    void AdaptToSuperFrameSize(SInt32 inSurrWidthDelta, SInt32 inSurrHeightDelta, Boolean inRefresh) override;
    void CheckAdapt();
    void ReorientPanes(LView* inView);
    bool IsHorizontal() const { return mHorizontal; }

private:
    void TransposeSubPanes(LView* inView);
    bool mHorizontal;
};
