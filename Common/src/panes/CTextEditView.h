// Text drawn over whatever lies behind it (no rectangle is erased or filled),
// with helpers that cut the frame to whole lines, centre the text vertically
// and make the lines higher.
#pragma once

#include "LTextEditView.h"

class CTextEditView : public LTextEditView {
public:
    static constexpr ClassIDT class_ID = FourCC("CtxE");
    explicit CTextEditView(LStream* inStream) : LTextEditView(inStream) {}
    CTextEditView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo, UInt16 inAttributes, ResIDT inTraits)
        : LTextEditView(inPaneInfo, inViewInfo, inAttributes, inTraits) {}

    virtual void AdjustBottom();
    virtual void RestoreBottom();
    virtual void CenterVertically();
    virtual void IncreaseLineHeight(double inFactor);
    void DrawSelf() override;
    bool ObeyCommand(CommandT inCommand, void* ioParam) override;

    SInt32 mBottomAdjust = 0;  // height change of AdjustBottom, undone by RestoreBottom
};
