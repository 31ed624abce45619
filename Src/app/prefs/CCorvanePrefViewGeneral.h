// The general preferences panel: window places, reopening and the live board
// at quit, autosave and autosnap, the large-mail warning, and the laser
// board's soft-key strip and time-out.
#pragma once

#include "CCorvanePrefView.h"
#include "LListener.h"

class CPrefView_General : public CCorvanePrefView, public LListener {
public:
    static constexpr ClassIDT class_ID = FourCC("PfGn");
    static constexpr SInt32 kLowestTimeout = 1;
    static constexpr SInt32 kHighestTimeout = 10000;

    explicit CPrefView_General(LStream* inStream) : CCorvanePrefView(inStream) {}

    void SetPreferences(CCorvaneSettings& inSettings) override;
    void GetPreferences(CCorvaneSettings& ioSettings) override;
    bool Validate(long* outBadPane) override;
    void ListenToMessage(MessageT inMessage, void* ioParam) override;

    SInt32 GetStripPosition() const { return mStripPosition; }

private:
    // Kept by the panel, not by the buttons: it survives hiding them when soft keys are off.
    SInt32 mStripPosition = 0;
};
