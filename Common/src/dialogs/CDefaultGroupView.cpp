/*
 * Ties the wizard's default button to keyboard focus: gaining duty sets it, losing duty restores
 * it.
 */
#include "CDefaultGroupView.h"

#include "CWizardHandler.h"

CDefaultGroupView::CDefaultGroupView(LStream* inStream) : LTextGroupBox(inStream), LCommander() {}

void CDefaultGroupView::SetWizard(CWizardHandler* inWizard, PaneIDT inDefaultButtonID) {
    mWizard = inWizard;
    mDefaultButtonID = inDefaultButtonID;
}

void CDefaultGroupView::PutOnDuty(LCommander* inNewTarget) {
    LCommander::PutOnDuty(inNewTarget);
    // Remembers whether the wizard really changed the button, so that only a real change is
    // undone.
    if (mWizard != nullptr) mDefaultChanged = mWizard->SetDefaultButton(mDefaultButtonID);
}

void CDefaultGroupView::TakeOffDuty() {
    LCommander::TakeOffDuty();
    RestoreDefaultButton();
}

void CDefaultGroupView::RestoreDefaultButton() {
    if (mWizard != nullptr && mDefaultChanged) mWizard->RestoreDefaultButton(mDefaultButtonID);
    // Clearing the flag makes a repeated call harmless.
    mDefaultChanged = false;
}
