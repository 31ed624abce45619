// A page of a wizard: hooks the wizard calls as the page is set up, shown
// and left, and a way to hand the wizard a message.
#pragma once

#include "LView.h"

class CWizardHandler;

class CWizardPanelView : public LView {
public:
    static constexpr ClassIDT class_ID = FourCC("WzVw");
    using LView::LView;

    virtual void InitializePanel() {}
    virtual void PreparePanel() {}
    virtual void UnPreparePanel() {}
    virtual bool IsPanelComplete() { return true; }
    // Asked before the wizard leaves the page forward; a page may explain what is missing here.
    virtual bool VerifyCompletion() { return true; }
    // A message of the dialog while this page is current; the page may change it.
    virtual void Message(long& ioMessage) { (void)ioMessage; }
    // Hands the wizard a message as if a control had sent it; nothing without a wizard.
    virtual void TellWizard(long inMessage, void* ioParam);
    virtual void SetWizard(CWizardHandler* inWizard) { mWizard = inWizard; }
    virtual CWizardHandler* GetWizard() const { return mWizard; }

private:
    CWizardHandler* mWizard = nullptr;  // not owned
};
