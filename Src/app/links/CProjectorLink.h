// Projector mode inside the application: owns the one CProjector and answers
// what it asks of the application (the projector preferences, the front
// document, the screen grab, alerts) and of the board manager, keeps the hold
// it puts on the board buttons, and offers the projector to the application
// object, the board manager and the board engine's input thread through their
// own narrow interfaces.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "ACorvaneProjector.h"
#include "AProjectorHost.h"
#include "CBoardHost.h"
#include "CProjector.h"
#include "CVirtualBoard.h"

class CCorvaneDocApp;
class CWhiteboard;

class CProjectorLink : public ACorvaneProjector,
                       public AProjectorHost,
                       public AProjectorBoard,
                       public ABoardRecordHost {
public:
    static constexpr ResIDT ALRT_ProjectorFailed = 1016;
    static constexpr ResIDT ALRT_AlignmentFailed = 1015;
    // How long the programs below a window hidden for a screen grab get to paint what it uncovered.
    static constexpr SInt32 kUncoveredPaintMs = 150;

    CProjectorLink(CCorvaneDocApp& app, CWhiteboard& whiteboard);
    ~CProjectorLink() override;
    CProjectorLink(const CProjectorLink&) = delete;
    CProjectorLink& operator=(const CProjectorLink&) = delete;

    CProjector& GetProjector() { return *mProjector; }

    // ACorvaneProjector.
    bool IsOn() const override { return mProjector->IsOn(); }
    bool IsAutomatic() const override { return mProjector->IsAutomatic(); }
    bool IsCalibrating() const override { return mProjector->IsCalibrating(); }
    bool IsAnnotating() const override { return mProjector->IsAnnotating(); }
    bool IsSpotlighting() const override { return mProjector->IsSpotlighting(); }
    bool IsRevealing() const override { return mProjector->IsRevealing(); }
    bool IsDashboardVisible() const override { return mProjector->IsDashboardVisible(); }
    void EnableProjector(bool on) override { mProjector->EnableProjector(on); }
    void TurnOn() override { mProjector->TurnOn(); }
    void TurnOff() override { mProjector->TurnOff(); }
    void ToggleDashboard() override { mProjector->ToggleDashboard(); }
    void ToggleKeyboard() override { mProjector->ToggleKeyboard(); }
    void SuspendedApplication() override { mProjector->SuspendedApplication(); }
    void ResumedApplication() override { mProjector->ResumedApplication(); }
    void SetModalState(bool modal) override { mProjector->SetModalState(modal); }
    LBroadcaster* GetBroadcaster() override { return mProjector.get(); }
    GDevice* GetScreen() const override { return mProjector->IsOn() ? mProjector->GetProjectorDevice() : nullptr; }
    bool UseHiResMouse(Point global) const override { return mProjector->UseHiResMouse(global); }
    void GetHiResMouse(double& outH, double& outV) const override { mProjector->GetHiResMouse(outH, outV); }
    bool ReturnFromAnnotation(bool toPreviousApp) override { return mProjector->ReturnFromAnnotation(toPreviousApp); }
    void NotifyScreenMode(bool fullScreen) override { mProjector->NotifyScreenMode(fullScreen); }
    bool GetScreenQuad(SScreenQuad& corners) const override { return mProjector->GetScreenQuad(corners); }
    void PrintScreen() override { mProjector->PrintScreen(); }
    void SwitchToCorvane() override { mProjector->SwitchToCorvane(); }
    void ReturnToPreviousApplication() override { mProjector->ReturnToPreviousApplication(); }

    // AProjectorHost.
    SProjectorSettings GetSettings() override;
    void SaveCalibration(GDHandle screen, const CPolynomialOrQuadraticMapper& mapper,
                         GDHandle calibratedScreen) override;
    bool WantsScreenChoice() override;
    bool ChooseScreen(GDHandle& ioScreen) override;
    bool RunCalibration(GDHandle screen, CPolynomialOrQuadraticMapper& ioMapper, bool automatic) override;
    bool CanCalibrate() override { return true; }
    bool GetBoardButtonsEnabled() override { return mInputHost.BoardButtonsEnabled(); }
    void SetBoardButtonsEnabled(bool enabled) override { mInputHost.SetBoardButtonsEnabled(enabled); }
    bool IsFrontApp() override;
    bool GetFrontProcess(SFrontProcess& outProcess) override;
    bool IsVisible() override { return true; }
    bool BringSelfToFront() override;
    void SetFrontProcess(const SFrontProcess& process, bool selfVisible) override;
    bool SendToFrontDocument(CommandT command, void* param, bool ensure) override;
    bool HasFrontDocument() override;
    Handle GrabScreen(GDHandle screen) override;
    void DisposeScreen(Handle picture) override;
    void SnapFrontDocument(bool screenShot) override;
    ADashboard* MakeDashboard() override;
    SInt16 MenuBarHeightOn(GDHandle screen) override;
    OSType GetDocumentPenLineType() override;
    void SetDocumentPenLineType(OSType lineType) override;
    void SelectPenKind(SInt32 penKind) override;
    void SuppressNextBoardDraw() override;
    void MakeASound(SInt32 sound) override;
    void Beep() override;
    void ShowError(const std::string& text) override;
    void UpdateDockItems() override;

    // ABoardRecordHost: the board's dashboard button.
    bool ProjectorAnnotating() override { return mProjector->IsOn() && mProjector->IsAnnotating(); }
    void ToggleDashboardVisibility() override { mProjector->ToggleDashboardVisibility(); }
    void SetProjectorAutomatic(bool on) override { mProjector->SetAutomatic(on); }

    // AProjectorBoard.
    bool HaveActiveBoard() override;
    bool HaveNimboBoard() override;
    bool HaveSkyrenderBoard() override;
    SInt32 GetPenKind() override;
    void SetPenKind(SInt32 penKind) override;
    void GetBoardSize(SInt32& outWidth, SInt32& outHeight) override;
    void ConvertRawTouchCoord(int& x, int& y) override;
    void NotifyTouchStripEnabled(bool enabled) override;

private:
    // What the board engine asks, on its input thread too: the samples go straight to the projector, and
    // the board buttons wait while the projector holds them.
    class CInputHost : public CBoardHost {
    public:
        CInputHost(CCorvaneDocApp& app, CProjector& projector);
        bool Pen_Interrupt(CPenPosition& sample) override;
        void TouchPad_Interrupt(int dx, int dy, bool button1, bool button2) override;
        bool IsPrinting() override;
        bool ProjectorIsOn() override { return mProjector.IsOnForInput(); }
        bool BoardButtonsEnabled() override { return mButtonsEnabled; }
        UInt32 BoardButtonsEnabledTick() override;
        bool IsFrontProcess() override;
        // Main thread.
        void SetBoardButtonsEnabled(bool enabled);

    private:
        CCorvaneDocApp& mApp;
        CProjector& mProjector;
        std::atomic<bool> mButtonsEnabled{true};
        std::atomic<UInt32> mButtonsEnabledTick;
    };

    CCorvaneDocApp& mApp;
    CWhiteboard& mWhiteboard;
    std::unique_ptr<CProjector> mProjector;
    CInputHost mInputHost;
};
