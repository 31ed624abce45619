// The replay panel: whether replay stops at the end of a page, and then
// whether it goes on, pauses or waits, and the longest pause within a page.
#pragma once

#include "CCorvanePrefView.h"
#include "LListener.h"

class CPrefView_Replay : public CCorvanePrefView, public LListener {
public:
    static constexpr ClassIDT class_ID = FourCC("PfRP");

    explicit CPrefView_Replay(LStream* inStream) : CCorvanePrefView(inStream) {}

    void FinishCreateSelf() override;
    void SetPreferences(CCorvaneSettings& inSettings) override;
    void GetPreferences(CCorvaneSettings& ioSettings) override;
    bool Validate(long*) override { return true; }
    void ListenToMessage(MessageT inMessage, void* ioParam) override;
};
