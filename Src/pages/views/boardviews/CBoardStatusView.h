// The strip of the document window that shows the board's connection status
// as an icon and a text; a click on it wakes the boards.
#pragma once

#include "CBaseView.h"
#include "LListener.h"
#include "StringListIDs.h"

class CBoardStatusView : public CBaseView, public LListener {
public:
    static constexpr ClassIDT class_ID = FourCC("Stus");
    explicit CBoardStatusView(LStream* inStream) : CBaseView(inStream) {}
    CBoardStatusView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo) : CBaseView(inPaneInfo, inViewInfo) {}

    void Click(SMouseDownEvent& inMouseDown) override;
    void FinishCreateSelf() override;
    void ListenToMessage(MessageT inMessage, void* ioParam) override;

    // Never throws: what cannot be shown is left as it was.
    void SetStatus(SInt32 inStatus);
    void SetTheIcon(SInt16 inIconID);
    void SetTheMessage(ConstStringPtr inMessage);
    static SInt16 IconOfStatus(SInt32 inStatus);
};
