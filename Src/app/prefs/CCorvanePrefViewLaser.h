// The laser board panel: the soft-key strip, where it sits, and the time-out
// sent to laser boards. The strip's position can be chosen only while the
// strip is on.
#pragma once

#include "CCorvanePrefView.h"
#include "LListener.h"

class CPrefView_Laser : public CCorvanePrefView, public LListener {
public:
    static constexpr ClassIDT class_ID = FourCC("PfLT");

    explicit CPrefView_Laser(LStream* inStream) : CCorvanePrefView(inStream) {}

    void SetPreferences(CCorvaneSettings& inSettings) override;
    void GetPreferences(CCorvaneSettings& ioSettings) override;
    // Any time-out will do: the board is told whatever is stored.
    bool Validate(long*) override { return true; }
    void ListenToMessage(MessageT inMessage, void* ioParam) override;
};
