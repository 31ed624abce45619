/*
 * Steps a dialog through pages held in one LMultiPanelView. The first Show builds the pages
 * through Initialize and prepares the one to be seen; each DoDialog call then makes one pass and
 * turns Next or Previous into at most one page change. A change keeps a fixed order: checks,
 * unprepare the old page, prepare the new one, switch, then reset buttons and target. Pages count
 * from 0 in this class but from 1 in the panel view and in Show. A page that is no
 * CWizardPanelView gets no hooks and counts as complete.
 */
#include "CWizardHandler.h"

#include <algorithm>

#include "CDialog.h"
#include "CWizardPanelView.h"
#include "LControl.h"
#include "LMultiPanelView.h"
#include "LTabGroup.h"
#include "ResourceStore.h"
#include "StringListIDs.h"
#include "TextUtils.h"
#include "UReanimator.h"

namespace {

// Positions in the STRx_WizardButtons list, which count from 1; the order here must match the
// list.
enum : SInt16 { kFinishTitle = 1, kNextTitle, kCancelTitle, kQuitTitle };

// The first tab group among a commander's subs, searched depth first.
LTabGroup* FindTabGroup(const LCommander& inCommander) {
    for (LCommander* sub : inCommander.GetSubCommanders()) {
        if (auto* group = dynamic_cast<LTabGroup*>(sub)) return group;
        // A sub's whole subtree is searched before the next sub, so a group nested under the first
        // sub wins over one that is itself the second.
        if (LTabGroup* group = FindTabGroup(*sub)) return group;
    }
    return nullptr;
}

}  // namespace

// Only stores the settings. The pages are built at the first Show, when virtual calls such as
// FinishCreateSelf reach the subclass.
CWizardHandler::CWizardHandler(LCommander* inSuper, const LStr255& inTitle, std::vector<ResIDT> inPanelIDs,
                               ResIDT inPPob, PaneIDT inPanelViewID, bool inFitWindowToPanels, bool inCenterPanels)
    : CDialogHandler(inPPob, inSuper),
      mFitWindowToPanels(inFitWindowToPanels),
      mCenterPanels(inCenterPanels),
      mPanelViewID(inPanelViewID),
      mPanelIDs(std::move(inPanelIDs)),
      mTitle(inTitle) {}

CWizardHandler::~CWizardHandler() {
    if (LWindow* dialog = GetDialog()) dialog->Hide();
}

void CWizardHandler::Show(int inPage) {
    if (!mInitialized) Initialize();
    // Page 1 causes no switch, so the Show(1) that DoDialog makes on every pass leaves the current
    // page where it is.
    if (inPage != 1) SwitchTo(inPage - 1);
    // Comes after the switch, so that the page prepared is the one about to be seen.
    if (!mPrepared) Prepare();
    GetDialog()->Show();
}

void CWizardHandler::Initialize() {
    if (mInitialized) return;
    // Set before the work because ResetButtons, called at the end, exchanges command keys only
    // when it is true.
    mInitialized = true;
    LWindow* dialog = GetDialog();
    ThrowIfNil_(dialog);
    auto* classic = dynamic_cast<CDialog*>(dialog);
    mOriginalDefaultButton = classic != nullptr ? classic->GetDefaultButton() : -1;
    dialog->SetDescriptor(mTitle);
    mPanelView = dynamic_cast<LMultiPanelView*>(dialog->FindPaneByID(mPanelViewID));
    ThrowIfNil_(mPanelView);
    // Fields of the pages tab among themselves when the dialog has a tab group.
    mTabGroup = FindTabGroup(*dialog);
    LCommander* pageCommander = mTabGroup != nullptr ? static_cast<LCommander*>(mTabGroup) : dialog;
    for (ResIDT id : mPanelIDs) {
        mPanelView->AddPanel(UReanimator::CreateView<LView>(id, mPanelView, pageCommander));
    }
    // Fitting goes first, since centering measures the page area that fitting may enlarge.
    if (mFitWindowToPanels) FitWindowToPanels();
    if (mCenterPanels) CenterPanels();
    if (mFitWindowToPanels || mCenterPanels) {
        // The view's index is 0 while no panel is current; the first page is taken then.
        const UInt16 current = std::max<UInt16>(mPanelView->GetCurrentIndex(), 1);
        for (UInt16 i = 1; i <= mPanelView->GetPanelCount(); ++i) {
            if (i != current) mPanelView->GetPanel(i)->Hide();
        }
        mPanelView->ShowPanel(current);
    }
    for (int i = 0; i < GetViewCount(); ++i) {
        if (auto* page = dynamic_cast<CWizardPanelView*>(GetNthView(i))) {
            // The wizard is set first, so InitializePanel can already use GetWizard and
            // TellWizard.
            page->SetWizard(this);
            page->InitializePanel();
        }
    }
    // Runs with all pages initialized but before the first ResetButtons, so what a subclass fills
    // in here counts when the buttons are set.
    FinishCreateSelf();
    // Next starts with n; ResetButtons moves it to f on the last page.
    if (LControl* previous = FindButton(kWizardPreviousButton)) AddCommandKeyButton(previous, 'p', true, 0, 0, true);
    if (LControl* next = FindButton(kWizardNextButton)) AddCommandKeyButton(next, 'n', true, 0, 0, true);
    if (LControl* cancel = FindButton(kWizardCancelButton)) AddCommandKeyButton(cancel, '.', true, 0, 0, true);
    ResetButtons();
}

void CWizardHandler::FitWindowToPanels() {
    SDimension16 area;
    mPanelView->GetFrameSize(area);
    SInt16 widest = 0, tallest = 0;
    for (int i = 0; i < GetViewCount(); ++i) {
        SDimension16 size;
        GetNthView(i)->GetFrameSize(size);
        widest = std::max(widest, size.width);
        tallest = std::max(tallest, size.height);
    }
    const SInt16 growH = std::max<SInt16>(0, SInt16(widest - area.width));
    const SInt16 growV = std::max<SInt16>(0, SInt16(tallest - area.height));
    if (growH == 0 && growV == 0) return;
    LWindow* dialog = GetDialog();
    Rect bounds;
    dialog->GetGlobalBounds(bounds);
    dialog->ResizeWindowBy(growH, growV);
    // bounds dates from before the resize. Growing by 60 each way moves the window 30 left and 20
    // up, which keeps its horizontal centre.
    dialog->MoveWindowTo(SInt16(bounds.left - growH / 2), SInt16(bounds.top - growV / 3));
    // A page area not bound to the window's edges still lacks the difference.
    mPanelView->GetFrameSize(area);
    const SInt16 lackH = std::max<SInt16>(0, SInt16(widest - area.width));
    const SInt16 lackV = std::max<SInt16>(0, SInt16(tallest - area.height));
    if (lackH != 0 || lackV != 0) mPanelView->ResizeFrameBy(lackH, lackV, false);
}

void CWizardHandler::CenterPanels() {
    SDimension16 area;
    mPanelView->GetFrameSize(area);
    for (int i = 0; i < GetViewCount(); ++i) {
        LView* page = GetNthView(i);
        SDimension16 size;
        page->GetFrameSize(size);
        // A page 300 wide in an area of 400 starts at 50; one larger than the area starts at 0
        // instead of a negative offset.
        page->PlaceInSuperFrameAt(std::max(0, (area.width - size.width) / 2),
                                  std::max(0, (area.height - size.height) / 2), false);
    }
}

void CWizardHandler::Prepare() {
    PreparePanel(GetCurrentView());
    mPrepared = true;
}

// Null when the dialog, the pane or the control type is missing; callers treat each button as
// optional.
LControl* CWizardHandler::FindButton(PaneIDT inID) const {
    LWindow* dialog = GetDialog();
    return dialog != nullptr ? dynamic_cast<LControl*>(dialog->FindPaneByID(inID)) : nullptr;
}

void CWizardHandler::ResetButtons() {
    if (LControl* previous = FindButton(kWizardPreviousButton)) {
        if (CanGoPrevious())
            previous->Show();
        else
            previous->Hide();
    }
    LControl* next = FindButton(kWizardNextButton);
    if (next == nullptr) return;
    const bool last = GetCurrentIndex() == GetViewCount() - 1;
    Str255 title;
    GetIndString(title, STRx_WizardButtons, last ? kFinishTitle : kNextTitle);
    Str255 shown;
    next->GetDescriptor(shown);
    if (!EqualString(title, shown, true, true)) next->SetDescriptor(title);
    // mNextSaysFinish tells which key Next holds, so it changes only after the old key is removed.
    // Moving from the second to the last of three pages trades 'n' for 'f', and going back
    // reverses it.
    if (last != mNextSaysFinish) {
        if (mInitialized) {
            RemoveCommandKeyButton(next, mNextSaysFinish ? 'f' : 'n');
            AddCommandKeyButton(next, last ? 'f' : 'n', true, 0, 0, true);
        }
        mNextSaysFinish = last;
    }
    // Both conditions ask IsPanelComplete, so Next stays disabled on an incomplete page.
    // VerifyGoNext is left for the click, as a page may show an explanation there.
    EnablePane(*next, CanGoNext() || CanFinish());
}

void CWizardHandler::SetCancelButtonAsQuit(bool inQuit) {
    LControl* cancel = FindButton(kWizardCancelButton);
    if (cancel == nullptr) return;
    Str255 title;
    GetIndString(title, STRx_WizardButtons, inQuit ? kQuitTitle : kCancelTitle);
    cancel->SetDescriptor(title);
    // Drops the key of the other role, so the call belongs after Initialize, which gives the
    // button its '.'.
    RemoveCommandKeyButton(cancel, inQuit ? '.' : 'q');
    AddCommandKeyButton(cancel, inQuit ? 'q' : '.', true, 0, 0, true);
}

void CWizardHandler::ResetTarget() {
    if (mTabGroup == nullptr || !mTabGroup->IsOnDuty()) return;
    GetDialog()->UpdatePort();
    mTabGroup->RotateTarget(false);
}

bool CWizardHandler::SetDefaultButton(PaneIDT inButtonID) {
    auto* dialog = dynamic_cast<CDialog*>(GetDialog());
    if (dialog == nullptr) return false;
    dialog->SetDefaultButton(inButtonID);
    return true;
}

bool CWizardHandler::RestoreDefaultButton(PaneIDT inButtonID) {
    auto* dialog = dynamic_cast<CDialog*>(GetDialog());
    if (dialog == nullptr) return false;
    // If another button has become the default meanwhile, it is kept and the answer is false.
    if (inButtonID != -1 && inButtonID != dialog->GetDefaultButton()) return false;
    if (mOriginalDefaultButton != -1) dialog->SetDefaultButton(mOriginalDefaultButton);
    return true;
}

int CWizardHandler::GetViewCount() const { return mPanelView != nullptr ? mPanelView->GetPanelCount() : 0; }

LView* CWizardHandler::GetNthView(int inIndex) const {
    if (inIndex < 0 || inIndex >= GetViewCount()) return nullptr;
    return mPanelView->GetPanel(UInt16(inIndex + 1));
}

int CWizardHandler::GetCurrentIndex() const {
    return mPanelView != nullptr ? int(mPanelView->GetCurrentIndex()) - 1 : -1;
}

LView* CWizardHandler::GetCurrentView() const { return GetNthView(GetCurrentIndex()); }

LView* CWizardHandler::GetNextView() const {
    const int current = GetCurrentIndex();
    // Without this test, an index of -1 would make the first page the next one.
    return current < 0 ? nullptr : GetNthView(current + 1);
}

LView* CWizardHandler::GetPreviousView() const {
    const int current = GetCurrentIndex();
    return current < 1 ? nullptr : GetNthView(current - 1);
}

LView* CWizardHandler::FindPanel(PaneIDT inPaneID) const {
    for (int i = 0; i < GetViewCount(); ++i) {
        if (GetNthView(i)->GetPaneID() == inPaneID) return GetNthView(i);
    }
    return nullptr;
}

void CWizardHandler::SwitchTo(int inIndex) {
    if (GetNthView(inIndex) != nullptr) mPanelView->SwitchToPanel(UInt16(inIndex + 1), false);
}

void CWizardHandler::PreparePanel(LView* inPanel) {
    // The cast also turns a null page into null, so callers may pass GetNextView or
    // GetPreviousView unchecked.
    if (auto* page = dynamic_cast<CWizardPanelView*>(inPanel)) page->PreparePanel();
}

void CWizardHandler::UnPreparePanel(LView* inPanel) {
    if (auto* page = dynamic_cast<CWizardPanelView*>(inPanel)) page->UnPreparePanel();
}

bool CWizardHandler::IsPanelComplete(LView* inPanel) {
    auto* page = dynamic_cast<CWizardPanelView*>(inPanel);
    return page == nullptr || page->IsPanelComplete();
}

bool CWizardHandler::VerifyGoNext() {
    auto* page = dynamic_cast<CWizardPanelView*>(GetCurrentView());
    return page == nullptr || page->VerifyCompletion();
}

bool CWizardHandler::CanGoNext() { return GetNextView() != nullptr && IsPanelComplete(GetCurrentView()); }

bool CWizardHandler::CanFinish() {
    return GetCurrentIndex() == GetViewCount() - 1 && IsPanelComplete(GetCurrentView());
}

bool CWizardHandler::CanGoPrevious() { return GetCurrentIndex() > 0; }

void CWizardHandler::AboutToFinish() { UnPreparePanel(GetCurrentView()); }

void CWizardHandler::AboutToGoNext() {
    UnPreparePanel(GetCurrentView());
    // GetNextView depends on the current index, so this must run before SwitchTo.
    PreparePanel(GetNextView());
}

void CWizardHandler::AboutToGoPrevious() {
    UnPreparePanel(GetCurrentView());
    PreparePanel(GetPreviousView());
}

MessageT CWizardHandler::DoDialog() {
    Show(1);
    MessageT message = CDialogHandler::DoDialog();
    // The pass may have changed whether the page is complete, so Next is brought up to date before
    // the message is handled.
    ResetButtons();
    if (message == msg_WizardNext) {
        // Finishing is tried first. If the last page fails verification, the step below finds no
        // next view and the result is 0.
        if (CanFinish() && VerifyGoNext()) {
            AboutToFinish();
            return msg_OK;
        }
        if (GetNextView() != nullptr && CanGoNext() && VerifyGoNext()) {
            AboutToGoNext();
            SwitchTo(GetCurrentIndex() + 1);
            ResetButtons();
            ResetTarget();
            return msg_WizardNext;
        }
        return 0;
    }
    if (message == msg_WizardPrevious) {
        // Going back asks neither IsPanelComplete nor VerifyGoNext, so an unfinished page can be
        // left this way.
        if (GetPreviousView() == nullptr || !CanGoPrevious()) return 0;
        AboutToGoPrevious();
        SwitchTo(GetCurrentIndex() - 1);
        ResetButtons();
        ResetTarget();
        return msg_WizardPrevious;
    }
    // Only messages other than Next and Previous get here. The page may replace the message, and
    // the caller receives the result.
    if (auto* page = dynamic_cast<CWizardPanelView*>(GetCurrentView())) {
        long changed = long(message);
        page->Message(changed);
        message = MessageT(changed);
    }
    return message;
}
