// Projector mode: while it is on, the board is the pointing device of one
// projected screen (its input, CProjectorInput, runs on the board input
// thread and the touchpad's timer thread) mapped through its calibration
// (CProjectorCalibration), and the projector offers actions over the
// projected desktop. There is one, owned by the application object.
// Apart from the input entries it runs on the main thread.
#pragma once

#include <memory>
#include <string>

#include "AProjectorHost.h"
#include "AProjectorMode.h"
#include "CFrontTracker.h"
#include "CPenPosition.h"
#include "CPolynomialOrQuadraticMapper.h"
#include "CProjectorCalibration.h"
#include "CProjectorInput.h"
#include "LBroadcaster.h"
#include "LListener.h"
#include "ProjectorCommands.h"
#include "ViewMessages.h"  // msg_ProjectorModeChanged, the pen line types
#include "WhiteboardServices.h"

class AOnscreenKeyboard;

class CProjector : public LListener, public LBroadcaster, public AProjectorMode {
public:
    enum EAction : SInt32 {
        kActionSwitchToCorvane = 0,
        kActionCalibrate = 2,
        kActionAnnotate = 3,
        kActionTurnOn = 4,
        kActionPrintScreen = 5,
        kActionSpotlight = 6,
        kActionReveal = 7,
    };
    static constexpr SInt32 kNoAction = -1;
    static constexpr SInt32 kActionSound = 1001;
    static constexpr const char* kNoPointerAdvice = CProjectorInput::kNoPointerAdvice;

    // The cursor device is made when projector mode starts; tests give their own maker.
    using CursorDeviceMaker = CProjectorInput::CursorDeviceMaker;

    CProjector(AProjectorHost& host, AProjectorBoard& board, bool runTouchpadTimer = true);
    ~CProjector() override;
    CProjector(const CProjector&) = delete;
    CProjector& operator=(const CProjector&) = delete;

    void SetCursorDeviceMaker(CursorDeviceMaker maker) { mInput.SetCursorDeviceMaker(std::move(maker)); }

    // Input thread.
    // True when the sample was used as mouse input (the board layer drops it), false when it stays ink.
    bool Pen_Interrupt(const CPenPosition& sample) { return mInput.Pen_Interrupt(sample); }
    void TouchPad_Interrupt(int dx, int dy, bool button1, bool button2) {
        mInput.TouchPad_Interrupt(dx, dy, button1, button2);
    }
    // Also the touchpad's timer thread.
    void PostMouseEvent(int h, int v, bool button1, bool button2) { mInput.PostMouseEvent(h, v, button1, button2); }

    // Main thread: the mode.
    bool IsOn() const override { return mProjecting; }
    bool IsAutomatic() const override { return mAutomatic; }
    bool IsAnnotating() const override { return mAnnotating; }
    bool IsRevealing() const override { return mRevealing; }
    bool IsSpotlighting() const override { return mSpotlighting; }
    bool IsCalibrating() const override { return mCalibration.IsCalibrating(); }
    bool IsCoverOverAnotherProgram() const override {
        return mCoverFromOtherProgram && (mAnnotating || mRevealing || mSpotlighting);
    }
    // Any thread: projector mode is on and drives the pointer.
    bool IsOnForInput() const { return mInput.IsOnForInput(); }
    void TurnOn() override;
    void TurnOff() override;
    void EnableProjector(bool on) override;
    void SetAutomatic(bool on) override;
    // A calibration handed over by the panel application (CProjectorCalibration::LoadProjectionText), used by
    // the input at once while projecting. False when it changed nothing.
    bool LoadProjectionText(const std::string& text, bool usePolynomial);
    void SetProjectionFromMerrowind(std::string& text, bool usePolynomial) override;
    void Calibrate();
    void FrontCalibrate();
    void SuspendedApplication() override;
    void ResumedApplication() override;
    void SetModalState(bool modal) override;
    LBroadcaster* GetBroadcaster() override { return this; }
    void DashboardAction(SInt32 action);

    // Main thread: the dashboard and the keyboard.
    void ShowDashboard(bool show);
    // Only while projecting.
    void ToggleDashboard() override;
    // Shows or hides a dashboard that exists, keeping its place as it was saved.
    void ToggleDashboardVisibility();
    bool IsDashboardVisible() const override;
    void SetDefaultDashboardLocation();
    ADashboard* GetDashboard() const { return mDashboard; }
    // The window's broadcaster going, and the preferences changing (msg_PrefsChanged, any payload).
    void ListenToMessage(MessageT message, void* param) override;
    void ToggleKeyboard() override;
    bool IsKeyboardOpen() const { return mKeyboard != nullptr; }
    void SetKeyboardMaker(std::function<std::unique_ptr<AOnscreenKeyboard>()> maker) {
        mMakeKeyboard = std::move(maker);
    }

    // Main thread: desktop actions over the projected screen.
    void SwitchToCorvane() override;
    void Snapshot();
    void ScreenShot();
    void Reveal();
    void Spotlight();
    void PrintScreen() override;
    void Annotate(SInt32 penKind, bool centreCursor) override;
    bool ReturnFromAnnotation(bool returnToPrevious) override;
    void ReturnToPreviousApplication() override;
    void NotifyScreenMode(bool fullScreen) override;
    Handle GrabScreen() override;

    // Main thread: for the board views.
    bool UseHiResMouse(Point p) const override;
    void GetHiResMouse(double& h, double& v) const override;

    // Where the projected screen lies on the board, worked out when projector mode went on: the board
    // positions of its top-left, bottom-left, top-right and bottom-right corners. False while projector
    // mode is off or its mapping cannot be turned round.
    bool GetScreenQuad(SScreenQuad& outCorners) const override;

    // The projection display while projector mode is on.
    GDHandle GetScreen() const override { return mProjecting ? mProjectorDevice : nullptr; }
    GDHandle GetProjectorDevice() const { return mProjectorDevice; }
    GDHandle GetCalibratedDevice() const { return mCalibration.GetCalibratedDevice(); }
    const Rect& GetScreenRect() const { return mScreenRect; }
    const CPolynomialOrQuadraticMapper& GetMapper() const { return mCalibration.GetMapper(); }
    size_t GetProcessStackDepth() const { return mFront.Depth(); }

private:
    // The screen the projector shows: the chosen one, else the main one; nullptr without displays.
    GDHandle ProjectedScreen() const;

    using SFrontBefore = CFrontTracker::SFrontBefore;

    bool PresenterHasAnotherProgramInFront();
    void FrontCommand(SInt32 action);
    void FrontCommand(SInt32 action, const SFrontBefore& front);
    // A forced turn-on makes a new calibration even where a valid one is kept.
    void FrontTurnOn(bool forceCalibration = false);
    // A step of turning on; false when projector mode stays off.
    bool ChooseScreen(GDHandle& ioCandidate, bool askForScreen, bool& ioScreenChanged);
    // What the input threads are to read now.
    CProjectorInput::SSetting InputSetting() const;
    void PublishInput() { mInput.Publish(InputSetting()); }
    void SuspendBoardButtons();
    void ResumeBoardButtons();
    void RunPendingAction();

    void FrontAnnotate();
    void FrontPrintScreen();
    void FrontReveal(bool reveal);
    bool CoverShowsOwnWindow(bool overAnotherProgram);

    AProjectorHost& mHost;
    AProjectorBoard& mBoard;
    // Who is in front, and the programs to give the front back to.
    CFrontTracker mFront;
    std::function<std::unique_ptr<AOnscreenKeyboard>()> mMakeKeyboard;

    // Main thread.
    bool mProjecting = false;
    bool mAutomatic = false;
    CProjectorCalibration mCalibration;
    bool mCalibrationFromOtherProgram = false;  // the pending calibration took the front from another program
    GDHandle mProjectorDevice = nullptr;
    Rect mScreenRect{0, 0, 0, 0};
    bool mStrokesOutsideStayInk = false;
    bool mModal = false;
    SInt32 mPendingAction = kNoAction;
    SInt32 mAnnotationPen = msg_BlackPen;
    ADashboard* mDashboard = nullptr;
    LBroadcaster* mDashboardBroadcaster = nullptr;
    std::vector<UInt8> mDashboardPlace;  // empty: the default place
    SInt32 mDashboardLocation = 3;       // the corner last applied
    OSType mDashboardPenLineType = kPenLineThin;
    OSType mDocPenLineType = kPenLineThin;
    bool mCentreCursor = false;
    bool mAnnotating = false;
    bool mRevealing = false;
    bool mSpotlighting = false;
    bool mCoverFromOtherProgram = false;  // the cover begun last took the front from another program
    Handle mGrabbedScreen = nullptr;
    std::unique_ptr<AOnscreenKeyboard> mKeyboard;
    // Last: the input threads and the touchpad's timer may still be in it until it is gone.
    CProjectorInput mInput;
};
