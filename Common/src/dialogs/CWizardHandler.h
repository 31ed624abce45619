// A dialog of several pages, stepped with Previous, Next (Finish on the last
// page) and Cancel. The pages are view resources made into the dialog's
// multi-panel view; a page that is a CWizardPanelView is told when it is
// shown and left, and says whether it is complete enough to go on.
#pragma once

#include <vector>

#include "CDialogHandler.h"
#include "LStr255.h"
#include "StockPaneIDs.h"
#include "StringListIDs.h"

class LControl;
class LMultiPanelView;
class LTabGroup;
class LView;

constexpr MessageT msg_WizardNext = FourCC("Next");
constexpr MessageT msg_WizardPrevious = FourCC("Prev");
constexpr PaneIDT kWizardPreviousButton = FourCC("Prev");
constexpr PaneIDT kWizardNextButton = FourCC("Next");
constexpr PaneIDT kWizardCancelButton = kPaneID_CancelButton;

class CWizardHandler : public CDialogHandler {
public:
    CWizardHandler(LCommander* inSuper, const LStr255& inTitle, std::vector<ResIDT> inPanelIDs, ResIDT inPPob,
                   PaneIDT inPanelViewID, bool inFitWindowToPanels, bool inCenterPanels);
    ~CWizardHandler() override;  // hides the dialog first

    // One pass; msg_OK when the wizard finishes, 'Next'/'Prev' after a page change, 0 when a step was refused.
    MessageT DoDialog() override;
    // Sets the wizard up once, shows page inPage (from 1) and the dialog.
    virtual void Show(int inPage);

    virtual void FinishCreateSelf() {}
    virtual void Initialize();
    virtual void Prepare();
    virtual void ResetButtons();
    virtual void ResetTarget();
    // Makes inButtonID the default button; false when the dialog is no CDialog.
    virtual bool SetDefaultButton(PaneIDT inButtonID);
    // When inButtonID is the default button (or -1), the dialog's first default button comes back.
    virtual bool RestoreDefaultButton(PaneIDT inButtonID);
    void SetCancelButtonAsQuit(bool inQuit);

    int GetViewCount() const;
    LView* GetNthView(int inIndex) const;  // from 0; nullptr out of range
    int GetCurrentIndex() const;           // from 0; -1 before a page is current
    LView* GetCurrentView() const;
    LView* GetNextView() const;
    LView* GetPreviousView() const;
    LView* FindPanel(PaneIDT inPaneID) const;

    virtual void PreparePanel(LView* inPanel);
    virtual void UnPreparePanel(LView* inPanel);
    virtual bool IsPanelComplete(LView* inPanel);
    virtual bool VerifyGoNext();
    virtual bool CanFinish();
    virtual bool CanGoNext();
    virtual bool CanGoPrevious();
    virtual void AboutToFinish();
    virtual void AboutToGoNext();
    virtual void AboutToGoPrevious();

private:
    LControl* FindButton(PaneIDT inID) const;
    void FitWindowToPanels();
    void CenterPanels();
    void SwitchTo(int inIndex);

    bool mPrepared = false;
    bool mInitialized = false;
    bool mFitWindowToPanels;
    bool mCenterPanels;
    PaneIDT mPanelViewID;
    LMultiPanelView* mPanelView = nullptr;
    std::vector<ResIDT> mPanelIDs;
    LStr255 mTitle;
    LTabGroup* mTabGroup = nullptr;
    PaneIDT mOriginalDefaultButton = -1;
    bool mNextSaysFinish = false;
};
