// The projector panel: projector mode at start-up, the reuse of the saved
// calibration, the dashboard's corner, the remembered projector screen and
// how it is chosen, and the alignment method with its picture.
#pragma once

#include "CCorvanePrefView.h"
#include "CGDevice.h"
#include "LListener.h"

class CPrefView_Projector : public CCorvanePrefView, public LListener {
public:
    static constexpr ClassIDT class_ID = FourCC("PfPj");
    static constexpr ResIDT kAlignmentPictures[3] = {1113, 1114, 1115};

    explicit CPrefView_Projector(LStream* inStream) : CCorvanePrefView(inStream) {}

    void FinishCreateSelf() override;
    void SetPreferences(CCorvaneSettings& inSettings) override;
    void GetPreferences(CCorvaneSettings& ioSettings) override;
    bool Validate(long*) override { return true; }
    void ListenToMessage(MessageT inMessage, void* ioParam) override;

    GDHandle GetChosenScreen() const { return mScreen.GetDevice(); }

private:
    void SetMonitorName(bool remembered);
    void ChooseMonitor();
    void ShowAlignmentPicture(SInt32 method);

    CGDevice mScreen;
};
