/*
 * Switches projector mode on and off, routes actions to the front and reacts to activation.
 * Turning on is a chain of steps (screen, cursor device, calibration, input) that leaves the mode
 * off if one fails. An action asked for while another program is in front is parked in
 * mPendingAction until an activation event runs it through DashboardAction; otherwise it runs at
 * once. The input side works from the setting last handed to it, so a change to the projecting
 * flag, mapper, screen or ink rule has to be followed by PublishInput.
 */
#include "CProjector.h"

#include <utility>

#include "AOnscreenKeyboard.h"
#include "CCursorUtil.h"
#include "Diagnostics.h"
#include "LException.h"
#include "QuickDraw.h"
#include "Ticks.h"

CProjector::CProjector(AProjectorHost& host, AProjectorBoard& board, bool runTouchpadTimer)
    : mHost(host), mBoard(board), mFront(host), mCalibration(host, board), mInput(host, runTouchpadTimer) {}

CProjector::~CProjector() {
    mKeyboard.reset();
    try {
        // An exception leaving a destructor would end the program, so a failure is logged and the
        // cleanup below still runs.
        TurnOff();
    } catch (...) {
        LogCaughtFailure("~CProjector: turning projector mode off failed");
    }
    // TurnOff returns early when the mode is off and may throw halfway, so the input is stopped
    // here in either case.
    mInput.Stop();
    // A picture grabbed for an action that has not run yet still belongs to this object.
    if (mGrabbedScreen != nullptr) mHost.DisposeScreen(mGrabbedScreen);
}

// ---- the input setting

CProjectorInput::SSetting CProjector::InputSetting() const {
    CProjectorInput::SSetting setting;
    setting.projecting = mProjecting;
    setting.mapper = mCalibration.GetMapper();
    setting.screen = mScreenRect;
    setting.strokesOutsideStayInk = mStrokesOutsideStayInk;
    return setting;
}

bool CProjector::GetScreenQuad(std::array<SPoint32, 4>& outCorners) const {
    return mProjecting && mCalibration.GetScreenQuad(outCorners);
}

// ---- board buttons

void CProjector::SuspendBoardButtons() {
    if (mHost.GetBoardButtonsEnabled()) {
        mHost.SetBoardButtonsEnabled(false);
        mBoard.NotifyTouchStripEnabled(false);
    }
}

void CProjector::ResumeBoardButtons() {
    if (!mHost.GetBoardButtonsEnabled()) {
        mHost.SetBoardButtonsEnabled(true);
        mBoard.NotifyTouchStripEnabled(true);
    }
}

// ---- the mode

void CProjector::TurnOn() {
    if (!mProjecting) FrontCommand(kActionTurnOn);
}

void CProjector::EnableProjector(bool on) {
    if (on) {
        TurnOn();
    } else {
        TurnOff();
        if (mHost.HasFrontDocument()) mHost.SendToFrontDocument(cmd_FullScreenOff, mProjectorDevice, false);
    }
    mHost.UpdateDockItems();
}

void CProjector::FrontTurnOn(bool forceCalibration) {
    if (mProjecting) return;
    const SProjectorSettings settings = mHost.GetSettings();
    bool askForScreen = mHost.WantsScreenChoice();
    // With several screens and no wish to remember one, the device from the last time the mode was
    // on is kept.
    if (settings.rememberMonitor || CountActiveScreens() == 1) mProjectorDevice = settings.projectorScreen;
    mCalibration.ReadStoredOnce(settings);
    GDHandle candidate = mProjectorDevice;
    if (candidate == nullptr) {
        candidate = GetMainDevice();
        askForScreen = true;
    }
    // Set before the steps below: InputSetting() must already say projecting when Start receives
    // it, and a second turn-on arriving meanwhile returns at the top.
    mProjecting = true;
    SInt32 off = 0;
    BroadcastMessage(msg_ProjectorModeChanged, &off);
    SuspendBoardButtons();

    bool screenChanged = false;
    bool calibrationChanged = false;
    // Whether the pointer can be moved at all is known before the presenter is asked for a single touch.
    const bool on = candidate != nullptr && ChooseScreen(candidate, askForScreen, screenChanged) &&
                    mInput.OpenCursorDevice() && mCalibration.Take(candidate, forceCalibration, calibrationChanged) &&
                    mInput.Start(InputSetting());
    if (on) {
        mInput.LiftPen();
        mStrokesOutsideStayInk = settings.outsideStaysInk && !mBoard.HavePointerOnlyBoard();
        mProjecting = true;
        // Start was given the setting before mStrokesOutsideStayInk was worked out, so it is
        // published again.
        PublishInput();
        mCalibration.FindScreenQuad(mScreenRect);
        ShowDashboard(true);
        if (screenChanged || calibrationChanged) {
            mHost.SaveCalibration(mProjectorDevice, mCalibration.GetMapper(), mCalibration.GetCalibratedDevice());
        }
        mInput.ForgetPenButton();
        SInt32 one = 1;
        BroadcastMessage(msg_ProjectorModeChanged, &one);
    } else {
        // No further broadcast is needed: listeners were already told 0 before the steps began.
        mProjecting = false;
        mInput.DropUnpublishedDevice();
    }
    ResumeBoardButtons();
}

bool CProjector::ChooseScreen(GDHandle& ioCandidate, bool askForScreen, bool& ioScreenChanged) {
    if (askForScreen) {
        if (!mHost.ChooseScreen(ioCandidate)) return false;
        // On a first use mProjectorDevice is still nullptr, so accepting the proposed main screen
        // counts as a change and is saved once the mode is on.
        if (ioCandidate != mProjectorDevice) {
            mDashboardPlace.clear();
            ioScreenChanged = true;
        }
    }
    mCalibration.ProjectOn(ioCandidate, ioScreenChanged);
    mProjectorDevice = ioCandidate;
    mScreenRect = ioCandidate->gdRect;
    return true;
}

void CProjector::TurnOff() {
    if (!mProjecting) return;
    mInput.ForgetPenButton();
    SuspendBoardButtons();
    mInput.Stop();
    // Has to come before mProjecting is cleared, because ReturnFromAnnotation does nothing once
    // the mode is off.
    if (mSpotlighting || mRevealing || mAnnotating) ReturnFromAnnotation(true);
    ShowDashboard(false);
    mProjecting = false;
    PublishInput();
    SInt32 off = 0;
    BroadcastMessage(msg_ProjectorModeChanged, &off);
    ResumeBoardButtons();
}

void CProjector::SetAutomatic(bool on) {
    if (mAutomatic == on) return;
    mAutomatic = on;
    if (on) {
        TurnOff();
        mProjectorDevice = GetMainDevice();
        if (mProjectorDevice == nullptr) return;
        // Automatic mode takes the main screen as it is, without asking for a screen or a
        // calibration.
        mScreenRect = mProjectorDevice->gdRect;
        mProjecting = true;
        if (!mInput.Start(InputSetting())) {
            mProjecting = false;
            // Cleared as well, or the next SetAutomatic(true) would return at the top as already
            // done.
            mAutomatic = false;
            PublishInput();
            return;
        }
        ShowDashboard(true);
        mStrokesOutsideStayInk = false;
        mAnnotating = false;
        PublishInput();
        mCalibration.FindScreenQuad(mScreenRect);
        SInt32 one = 1;
        BroadcastMessage(msg_ProjectorModeChanged, &one);
    } else {
        mProjecting = false;
        mInput.ForgetPenButton();
        mInput.Stop();
        PublishInput();
        ShowDashboard(false);
        mAnnotating = false;
        SInt32 off = 0;
        BroadcastMessage(msg_ProjectorModeChanged, &off);
    }
}

bool CProjector::LoadProjectionText(const std::string& text, bool usePolynomial) {
    if (!mCalibration.LoadProjectionText(text, usePolynomial)) return false;
    if (mProjecting) PublishInput();
    return true;
}

void CProjector::SetProjectionFromMerrowind(std::string& text, bool usePolynomial) {
    if (!text.empty()) LoadProjectionText(text, usePolynomial);
}

// Asked for during a cover, a calibration ends the cover first, keeping the front for the calibration's dialog, and
// gives the front back after it to the program the cover was over.
void CProjector::Calibrate() {
    if (!mProjecting || !(mAnnotating || mRevealing || mSpotlighting)) {
        FrontCommand(kActionCalibrate);
        return;
    }
    // false keeps this program in front, so the calibration can follow directly.
    ReturnFromAnnotation(false);
    mCalibrationFromOtherProgram = std::exchange(mCoverFromOtherProgram, false);
    // Called directly because FrontCommand would set mCalibrationFromOtherProgram again from who
    // is in front now, losing the value just carried over from the cover.
    DashboardAction(kActionCalibrate);
}

// A calibration that took the front from another program gives it back when it ends, done or cancelled: the board's
// page buttons turn that program's pages again.
void CProjector::FrontCalibrate() {
    const bool fromOtherProgram = std::exchange(mCalibrationFromOtherProgram, false);
    // FrontTurnOn returns at once while projecting, so a new calibration needs the mode off first.
    TurnOff();
    FrontTurnOn(true);
    if (fromOtherProgram) ReturnToPreviousApplication();
}

// ---- front commands

void CProjector::FrontCommand(SInt32 action) { FrontCommand(action, mFront.WhoIsInFront()); }

void CProjector::FrontCommand(SInt32 action, const SFrontBefore& front) {
    if (action == kActionCalibrate) mCalibrationFromOtherProgram = front.otherProgram;
    const bool beginsCover = action == kActionAnnotate || action == kActionSpotlight || action == kActionReveal;
    // A cover that replaces another keeps the first one's answer. Example: a spotlight begun over
    // another program sets true; switching to reveal finds this program in front, and storing that
    // false would stop ReturnFromAnnotation from giving the front back.
    if (beginsCover && !(mAnnotating || mRevealing || mSpotlighting)) mCoverFromOtherProgram = front.otherProgram;
    if (!front.otherProgram) {
        DashboardAction(action);
        return;
    }
    mFront.TakeFrontFrom(front);
    if (!mHost.BringSelfToFront()) {
        mHost.Beep();
        return;
    }
    // Single slot: a newer request replaces one still waiting. ResumedApplication or
    // SuspendedApplication runs it.
    mPendingAction = action;
}

void CProjector::DashboardAction(SInt32 action) {
    if (action != kActionSwitchToCorvane && action != kActionCalibrate) mHost.MakeASound(kActionSound);
    switch (action) {
        case kActionCalibrate:
            FrontCalibrate();
            break;
        case kActionAnnotate:
            FrontAnnotate();
            break;
        case kActionTurnOn:
            FrontTurnOn();
            break;
        case kActionPrintScreen:
            FrontPrintScreen();
            break;
        case kActionSpotlight:
            FrontReveal(false);
            break;
        case kActionReveal:
            FrontReveal(true);
            break;
        // kActionSwitchToCorvane ends here: coming to the front was the whole action.
        default:
            break;
    }
}

void CProjector::RunPendingAction() {
    // The slot is emptied before the action runs, so an activation event raised by the action
    // itself does not run it a second time.
    const SInt32 action = std::exchange(mPendingAction, kNoAction);
    if (action != kNoAction) DashboardAction(action);
}

// In front and not annotating, the dashboard shows its buttons only; behind, its palette starts annotations.
void CProjector::ResumedApplication() {
    if (mProjecting && mDashboard != nullptr) {
        // A waiting annotation keeps the palette open. This test reads mPendingAction, so it has
        // to stand before RunPendingAction empties it.
        if (!mAnnotating && mPendingAction != kActionAnnotate && !PresenterHasAnotherProgramInFront()) {
            mDashboard->EnableAnnotation(false);
            if (mDashboard->IsDashboardVisible()) mHost.KeepDocumentsClearOfDashboard();
            RunPendingAction();
            CCursorUtil::SetTheCursor(0);
            return;
        }
        mDashboard->EnableAnnotation(true);
    }
    RunPendingAction();
    CCursorUtil::SetTheCursor(0);
}

// Qt may say this program is active for a moment while the presenter has another program in front (the dashboard
// shown again, a slow window manager handing the front on after this program gave it back): the palette stays, or
// the presenter's next tap on a pen lands on a folded dashboard. An action asked for, or a spot or a band on, is
// this program in front by the presenter's choice.
bool CProjector::PresenterHasAnotherProgramInFront() {
    if (mPendingAction != kNoAction || mRevealing || mSpotlighting) return false;
    return mFront.WhoIsInFront().otherProgram;
}

void CProjector::SuspendedApplication() {
    // Forgets the program last handed the front, so WhoIsInFront no longer answers with it when
    // the desktop names no window.
    mFront.FrontTaken();
    if (mProjecting && mDashboard != nullptr) mDashboard->EnableAnnotation(true);
    RunPendingAction();
    CCursorUtil::SetTheCursor(0);
}

void CProjector::SetModalState(bool modal) {
    mModal = modal;
    if (mDashboard != nullptr) mDashboard->SetModalState(modal);
}

// ---- dashboard and keyboard

void CProjector::ToggleKeyboard() {
    if (mKeyboard != nullptr) {
        mKeyboard.reset();
    } else if (mMakeKeyboard) {
        mKeyboard = mMakeKeyboard();
        if (mKeyboard == nullptr) return;
        const GDHandle screen = ProjectedScreen();
        // An empty rectangle stands for no screen, or for no visible dashboard.
        mKeyboard->ShowOn(screen != nullptr ? screen->gdRect : Rect{},
                          IsDashboardVisible() ? mDashboard->GetDashboardFrame() : Rect{});
    }
}

// ---- for the board views

bool CProjector::UseHiResMouse(Point p) const { return mProjecting && mInput.PressedAt(p); }

void CProjector::GetHiResMouse(double& h, double& v) const { mInput.GetPressPosition(h, v); }
