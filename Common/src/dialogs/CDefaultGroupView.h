// A titled group box that can take the keyboard focus and, while it has it,
// asks its wizard to make a chosen button the dialog's default one.
#pragma once

#include "LCommander.h"
#include "LMoreControls.h"

class CWizardHandler;

class CDefaultGroupView : public LTextGroupBox, public LCommander {
public:
    static constexpr ClassIDT class_ID = FourCC("SSrV");
    explicit CDefaultGroupView(LStream* inStream);

    void SetWizard(CWizardHandler* inWizard, PaneIDT inDefaultButtonID);
    void PutOnDuty(LCommander* inNewTarget) override;
    void TakeOffDuty() override;
    virtual void RestoreDefaultButton();

private:
    CWizardHandler* mWizard = nullptr;  // not owned; none when made from a view resource
    PaneIDT mDefaultButtonID = 0;
    bool mDefaultChanged = false;
};
