#include "CProjector.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "AOnscreenKeyboard.h"
#include "CCursorUtil.h"
#include "Diagnostics.h"
#include "LException.h"
#include "ProjectionText.h"
#include "QuickDraw.h"
#include "Ticks.h"

CProjector::CProjector(AProjectorHost& host, AProjectorBoard& board, bool runTouchpadTimer)
    : mHost(host), mBoard(board), mFront(host), mInput(host, runTouchpadTimer) {}

CProjector::~CProjector() {
    mKeyboard.reset();
    try {
        TurnOff();
    } catch (...) {
        LogCaughtFailure("~CProjector: turning projector mode off failed");
    }
    mInput.Stop();
    if (mGrabbedScreen != nullptr) mHost.DisposeScreen(mGrabbedScreen);
}

CProjectorMapperBase& CProjector::ChosenMapper() {
    return mMapper.mUsePolynomial ? static_cast<CProjectorMapperBase&>(mMapper.mPolynomial) : mMapper.mQuadratic;
}

// ---- the input setting

CProjectorInput::SSetting CProjector::InputSetting() const {
    CProjectorInput::SSetting setting;
    setting.projecting = mProjecting;
    setting.mapper = mMapper;
    setting.screen = mScreenRect;
    setting.strokesOutsideStayInk = mStrokesOutsideStayInk;
    return setting;
}

void CProjector::FindScreenQuad() {
    mHasScreenQuad = false;
    const std::unique_ptr<CProjectorMapperBase> reverse = ChosenMapper().Reverse();
    if (reverse == nullptr || !reverse->mValid || !reverse->mFinalized) return;
    const Rect& r = mScreenRect;
    const SPoint32 corners[4] = {{r.left, r.top}, {r.left, r.bottom}, {r.right, r.top}, {r.right, r.bottom}};
    for (int i = 0; i < 4; ++i) {
        double x = corners[i].h;
        double y = corners[i].v;
        reverse->ConvertToScreenCoords(x, y);
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        constexpr double kLimit = 2147483647.0;
        mScreenQuad[i] = SPoint32{SInt32(std::clamp(std::round(x), -kLimit, kLimit)),
                                  SInt32(std::clamp(std::round(y), -kLimit, kLimit))};
    }
    mHasScreenQuad = true;
}

bool CProjector::GetScreenQuad(std::array<SPoint32, 4>& outCorners) const {
    if (!mProjecting || !mHasScreenQuad) return false;
    outCorners = mScreenQuad;
    return true;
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

void CProjector::FrontTurnOn() {
    if (mProjecting) return;
    const SProjectorSettings settings = mHost.GetSettings();
    bool askForScreen = mHost.WantsScreenChoice();
    if (settings.rememberMonitor || CountActiveScreens() == 1) mProjectorDevice = settings.projectorScreen;
    if (!mCalibrationRead) {
        if (settings.keepCalibration) {
            std::fputs("<CProjector> previous calibration is true...", stderr);
            if (!mCalibrationFromPanel) mMapper = settings.mapper;
            mCalibratedDevice = settings.calibratedScreen;
        } else {
            mCalibrationFromPanel = false;
        }
        mCalibrationRead = true;
    }
    GDHandle candidate = mProjectorDevice;
    if (candidate == nullptr) {
        candidate = GetMainDevice();
        askForScreen = true;
    }
    mProjecting = true;
    SInt32 off = 0;
    BroadcastMessage(msg_ProjectorModeChanged, &off);
    SuspendBoardButtons();

    bool screenChanged = false;
    bool calibrationChanged = false;
    // Whether the pointer can be moved at all is known before the presenter is asked for a single touch.
    const bool on = candidate != nullptr && ChooseScreen(candidate, askForScreen, screenChanged) &&
                    mInput.OpenCursorDevice() && TakeCalibration(candidate, calibrationChanged) &&
                    mInput.Start(InputSetting());
    if (on) {
        mInput.LiftPen();
        mStrokesOutsideStayInk = settings.outsideStaysInk && !mBoard.HavePointerOnlyBoard();
        mProjecting = true;
        PublishInput();
        FindScreenQuad();
        ShowDashboard(true);
        if (screenChanged || calibrationChanged) mHost.SaveCalibration(mProjectorDevice, mMapper, mCalibratedDevice);
        mInput.ForgetPenButton();
        SInt32 one = 1;
        BroadcastMessage(msg_ProjectorModeChanged, &one);
    } else {
        mProjecting = false;
        mInput.DropUnpublishedDevice();
    }
    ResumeBoardButtons();
}

bool CProjector::ChooseScreen(GDHandle& ioCandidate, bool askForScreen, bool& ioScreenChanged) {
    if (askForScreen) {
        if (!mHost.ChooseScreen(ioCandidate)) return false;
        if (ioCandidate != mProjectorDevice) {
            mDashboardPlace.clear();
            ChosenMapper().mValid = false;
            ioScreenChanged = true;
        }
    }
    mProjectorDevice = ioCandidate;
    if (mCalibrationFromPanel) mCalibratedDevice = ioCandidate;
    mScreenRect = ioCandidate->gdRect;
    mMapper.mPolynomial.SetScreenArea(mScreenRect);
    if (mProjectorDevice != mCalibratedDevice) ChosenMapper().mValid = false;
    return true;
}

bool CProjector::TakeCalibration(GDHandle screen, bool& outCalibrationChanged) {
    CProjectorMapperBase& mapper = ChosenMapper();
    const bool keep = mapper.mValid && !mForceCalibration && mHost.GetSettings().keepCalibration;
    if (keep) {
        mapper.mFinalized = false;
        // A stored calibration whose fit fails is no calibration: make a new one.
        if (mapper.FinalizeMapping() && mapper.mFinalized) {
            mapper.mValid = true;
            return true;
        }
        mapper.mValid = false;
    }
    if (mCalibrationFromPanel) {
        mCalibrationFromPanel = false;
        mapper.mValid = true;
        mCalibratedDevice = screen;
        outCalibrationChanged = true;
    } else if (InvokeCalibration(screen)) {
        mCalibratedDevice = screen;
        outCalibrationChanged = true;
    } else if (!(mForceCalibration && mapper.mValid)) {
        return false;
    }
    // A calibration may have switched the mapper's kind (the automatic alignment fills the polynomial one).
    CProjectorMapperBase& calibrated = ChosenMapper();
    calibrated.mFinalized = false;
    if (!calibrated.FinalizeMapping() || !calibrated.mFinalized) {
        calibrated.mValid = false;
        mHost.ShowError("The projector calibration could not be used. Calibrate again.");
        return false;
    }
    calibrated.mValid = true;
    return true;
}

bool CProjector::InvokeCalibration(GDHandle screen) {
    SInt32 restorePen = mBoard.GetPenKind();
    if (IsEraserKind(restorePen)) {
        mBoard.SetPenKind(msg_BlackPen);
        restorePen = msg_BlackPen;
    }
    bool calibrated = true;
    if (!mBoard.HaveActiveBoard() || !mHost.CanCalibrate()) {
        CalibrateWhiteboardToDisplay(screen);
        calibrated = ChosenMapper().mValid && ChosenMapper().mFinalized;
    } else {
        mCalibrating = true;
        try {
            calibrated = mHost.RunCalibration(screen, mMapper, mBoard.HaveSelfAligningBoard());
        } catch (...) {
            mCalibrating = false;
            mBoard.SetPenKind(restorePen);
            throw;
        }
        mCalibrating = false;
    }
    mBoard.SetPenKind(restorePen);
    return calibrated;
}

void CProjector::CalibrateWhiteboardToDisplay(GDHandle screen) {
    SInt32 width = 0;
    SInt32 height = 0;
    mBoard.GetBoardSize(width, height);
    const Rect& r = screen->gdRect;
    const SPoint32 board[4] = {{0, 0}, {0, height}, {width, 0}, {width, height}};
    const SPoint32 pixels[4] = {{r.left, r.top}, {r.left, r.bottom}, {r.right, r.top}, {r.right, r.bottom}};
    CProjectorMapperBase& mapper = ChosenMapper();
    if (mapper.mNumPoints < 4) mapper.mNumPoints = 4;
    for (int i = 0; i < 4; ++i) {
        mapper.mBoardPoints[i] = board[i];
        mapper.mScreenPoints[i] = pixels[i];
        mapper.mFinalized = false;
        mapper.SetModified(true);
    }
    mapper.mValid = true;
    if (!mapper.FinalizeMapping()) mapper.mValid = false;
}

void CProjector::TurnOff() {
    if (!mProjecting) return;
    mInput.ForgetPenButton();
    SuspendBoardButtons();
    mInput.Stop();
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
        mScreenRect = mProjectorDevice->gdRect;
        mProjecting = true;
        if (!mInput.Start(InputSetting())) {
            mProjecting = false;
            mAutomatic = false;
            PublishInput();
            return;
        }
        ShowDashboard(true);
        mStrokesOutsideStayInk = false;
        mAnnotating = false;
        PublishInput();
        FindScreenQuad();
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
    std::vector<ProjectionText::SPair> pairs;
    std::string error;
    if (!ProjectionText::Parse(text, kMaxProjectionPairs, pairs, error)) {
        LogDiagnostic("Projector: " + error + "; the calibration stays as it was");
        return false;
    }
    CPolynomialOrQuadraticMapper loaded = mMapper;
    loaded.mUsePolynomial = usePolynomial;
    CProjectorMapperBase& mapper =
        usePolynomial ? static_cast<CProjectorMapperBase&>(loaded.mPolynomial) : loaded.mQuadratic;
    for (size_t i = 0; i < pairs.size(); ++i) {
        int x = pairs[i].boardX;
        int y = pairs[i].boardY;
        mBoard.ConvertRawTouchCoord(x, y);
        mapper.mBoardPoints[i] = SPoint32{x, y};
        mapper.mScreenPoints[i] = SPoint32{pairs[i].screenH, pairs[i].screenV};
        mapper.SetModified(true);
    }
    mapper.mNumPoints = SInt32(pairs.size());
    mapper.mFinalized = false;
    mapper.mValid = true;
    if (!mapper.FinalizeMapping() || !mapper.mFinalized) {
        LogDiagnostic("Projector: the handed-over calibration cannot be fitted; the calibration stays as it was");
        return false;
    }
    mMapper = loaded;
    mCalibrationFromPanel = true;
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
    ReturnFromAnnotation(false);
    mCalibrationFromOtherProgram = std::exchange(mCoverFromOtherProgram, false);
    DashboardAction(kActionCalibrate);
}

// A calibration that took the front from another program gives it back when it ends, done or cancelled: the board's
// page buttons turn that program's pages again.
void CProjector::FrontCalibrate() {
    const bool fromOtherProgram = std::exchange(mCalibrationFromOtherProgram, false);
    TurnOff();
    mForceCalibration = true;
    try {
        FrontTurnOn();
    } catch (...) {
        mForceCalibration = false;
        throw;
    }
    mForceCalibration = false;
    if (fromOtherProgram) ReturnToPreviousApplication();
}

// ---- front commands

void CProjector::FrontCommand(SInt32 action) { FrontCommand(action, mFront.WhoIsInFront()); }

void CProjector::FrontCommand(SInt32 action, const SFrontBefore& front) {
    if (action == kActionCalibrate) mCalibrationFromOtherProgram = front.otherProgram;
    const bool beginsCover = action == kActionAnnotate || action == kActionSpotlight || action == kActionReveal;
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
        default:
            break;
    }
}

void CProjector::RunPendingAction() {
    const SInt32 action = std::exchange(mPendingAction, kNoAction);
    if (action != kNoAction) DashboardAction(action);
}

// In front and not annotating, the dashboard shows its buttons only; behind, its palette starts annotations.
void CProjector::ResumedApplication() {
    if (mProjecting && mDashboard != nullptr) {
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
        mKeyboard->ShowOn(screen != nullptr ? screen->gdRect : Rect{},
                          IsDashboardVisible() ? mDashboard->GetDashboardFrame() : Rect{});
    }
}

// ---- for the board views

bool CProjector::UseHiResMouse(Point p) const { return mProjecting && mInput.PressedAt(p); }

void CProjector::GetHiResMouse(double& h, double& v) const { mInput.GetPressPosition(h, v); }
