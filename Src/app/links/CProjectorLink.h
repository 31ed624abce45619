// Projector mode inside the application: owns the one CProjector and answers
// what it asks of the application (the projector preferences, the front
// document, the screen grab, alerts) and of the board manager, keeps the hold
// it puts on the board buttons, and hands the board engine's input thread and
// the board's dashboard button to the projector. The application object asks
// the projector itself, through its AProjectorMode.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "AApplicationControls.h"
#include "ACorvaneDocHost.h"
#include "AProjectorHost.h"
#include "AlertIDs.h"
#include "CBoardHost.h"
#include "CProjector.h"
#include "CVirtualBoard.h"
#include "CWindowsClearOfDashboard.h"

class CWhiteboard;
class LCommander;

class CProjectorLink : public AProjectorHost, public AProjectorBoard, public ABoardRecordHost {
public:
    // How long a window manager gets to take down the frames of the windows hidden for a screen grab.
    static constexpr SInt32 kHiddenWindowsGoneMs = 5000;

    // Dialogs and the dashboard have the application's commander as theirs.
    CProjectorLink(LCommander& commander, ACorvaneDocHost& host, AApplicationControls& controls,
                   CWhiteboard& whiteboard);
    ~CProjectorLink() override;
    CProjectorLink(const CProjectorLink&) = delete;
    CProjectorLink& operator=(const CProjectorLink&) = delete;

    CProjector& GetProjector() { return *mProjector; }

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
    bool CoversShowTheScreen() override;
    void DisposeScreen(Handle picture) override;
    void SnapFrontDocument(bool screenShot) override;
    ADashboard* MakeDashboard() override;
    void KeepDocumentsClearOfDashboard() override;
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
    bool HavePointerOnlyBoard() override;
    bool HaveSelfAligningBoard() override;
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
        CInputHost(const AApplicationControls& controls, CProjector& projector);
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
        const AApplicationControls& mControls;
        CProjector& mProjector;
        std::atomic<bool> mButtonsEnabled{true};
        std::atomic<UInt32> mButtonsEnabledTick;
    };

    LCommander& mCommander;
    ACorvaneDocHost& mHost;
    AApplicationControls& mControls;
    CWhiteboard& mWhiteboard;
    CWindowsClearOfDashboard mClearOfDashboard;
    std::unique_ptr<CProjector> mProjector;
    CInputHost mInputHost;
    // The window raised to bring this program forward, and the other program's window it stood below (0: none).
    UInt32 mRaisedWindowID = 0;
    std::uint32_t mRaisedBelow = 0;
};
