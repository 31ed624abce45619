// What projector mode needs of the layers above it and of the board manager:
// the projector settings, the screen choice, the calibration, the front
// document and the application's place among the desktop's programs. The
// application implements them and hands them to the projector it builds.
#pragma once

#include <cstdint>
#include <string>

#include "ADashboard.h"
#include "CPolynomialOrQuadraticMapper.h"
#include "DisplayList.h"
#include "ToolboxTypes.h"
#include "ViewMessages.h"  // the pen line types

// The projector preferences that projector mode reads, taken afresh each time.
struct SProjectorSettings {
    GDHandle projectorScreen = nullptr;   // the remembered projection display (nullptr: none)
    GDHandle calibratedScreen = nullptr;  // the display the stored calibration was made on
    CPolynomialOrQuadraticMapper mapper;
    bool keepCalibration = false;
    bool rememberMonitor = false;
    bool outsideStaysInk = false;
    SInt32 dashboardCorner = 2;
};

// The desktop's front program, as far as projector mode can tell and bring back.
struct SFrontProcess {
    long id = 0;               // the program's process (0 when its window does not say)
    std::uint32_t window = 0;  // the window that was in front, which returning brings back
};

class AProjectorHost {
public:
    virtual ~AProjectorHost() = default;

    virtual SProjectorSettings GetSettings() = 0;
    // Stores the screen, the calibration and the screen it was made on in the
    // projector preferences and saves them (listeners hear msg_PrefsChanged).
    virtual void SaveCalibration(GDHandle screen, const CPolynomialOrQuadraticMapper& mapper,
                                 GDHandle calibratedScreen) = 0;

    // Command and Option held with the mouse button up: the user wants to choose the screen.
    virtual bool WantsScreenChoice() = 0;
    // The screen selection; false when cancelled, else ioScreen is the chosen one.
    virtual bool ChooseScreen(GDHandle& ioScreen) = 0;
    // A calibration dialog on screen for the board kind; true after it filled ioMapper.
    virtual bool RunCalibration(GDHandle screen, CPolynomialOrQuadraticMapper& ioMapper, bool automatic) = 0;
    // A calibration dialog exists; without one the whole board maps to the whole screen.
    virtual bool CanCalibrate() = 0;

    // The board-button gate: the board layer acts on board buttons only while it is open.
    virtual bool GetBoardButtonsEnabled() = 0;
    virtual void SetBoardButtonsEnabled(bool enabled) = 0;

    // This program and the others on the desktop.
    virtual bool IsFrontApp() = 0;
    virtual bool GetFrontProcess(SFrontProcess& outProcess) = 0;
    virtual bool IsVisible() = 0;
    // False when the desktop refused.
    virtual bool BringSelfToFront() = 0;
    virtual void SetFrontProcess(const SFrontProcess& process, bool selfVisible) = 0;

    // The front document: a command to it (false when it did not take it or there is none);
    // ensure makes a new document when none is open.
    virtual bool SendToFrontDocument(CommandT command, void* param, bool ensure) = 0;
    virtual bool HasFrontDocument() = 0;
    // A picture of the screen (owned by the caller), or nullptr.
    virtual Handle GrabScreen(GDHandle screen) = 0;
    // A cover cut to its covered part lets the screen itself show through its spot and its revealed part (on an X
    // server); elsewhere they show the picture of the screen the cover was given.
    virtual bool CoversShowTheScreen() { return false; }
    virtual void DisposeScreen(Handle picture) = 0;
    // The front document's pen line type ('ThnB', 'MedB', 'FatB'), which annotation replaces while it runs.
    virtual OSType GetDocumentPenLineType() { return kPenLineThin; }
    virtual void SetDocumentPenLineType(OSType /*lineType*/) {}
    // The application's board pen, which every palette follows.
    virtual void SelectPenKind(SInt32 /*penKind*/) {}
    // The next page-image drawing is skipped, so a reveal or spotlight does not first flash the whole page.
    virtual void SuppressNextBoardDraw() {}

    // The front document (made when none is open) takes a snapshot of its board, or of the screen.
    virtual void SnapFrontDocument(bool /*screenShot*/) {}

    // The dashboard window, made on first use (nullptr when it cannot be made); the window's own.
    virtual ADashboard* MakeDashboard() { return nullptr; }
    // The application in front with the dashboard shown: its document windows keep clear of the dashboard.
    virtual void KeepDocumentsClearOfDashboard() {}
    // The height of the menu bar on the screen (0 on any but the main screen).
    virtual SInt16 MenuBarHeightOn(GDHandle /*screen*/) { return 0; }

    virtual void MakeASound(SInt32 sound) = 0;
    virtual void Beep() = 0;
    virtual void ShowError(const std::string& text) = 0;
    virtual void UpdateDockItems() = 0;
};

// The board manager as projector mode sees it.
class AProjectorBoard {
public:
    virtual ~AProjectorBoard() = default;
    virtual bool HaveActiveBoard() = 0;
    // An adopted board moves the pointer only: it leaves no ink of its own.
    virtual bool HavePointerOnlyBoard() = 0;
    // An adopted board aligns itself: its calibration runs by itself.
    virtual bool HaveSelfAligningBoard() = 0;
    virtual SInt32 GetPenKind() = 0;
    virtual void SetPenKind(SInt32 penKind) = 0;
    // The board's size in board units.
    virtual void GetBoardSize(SInt32& outWidth, SInt32& outHeight) = 0;
    virtual void ConvertRawTouchCoord(int& x, int& y) = 0;
    virtual void NotifyTouchStripEnabled(bool enabled) = 0;
};
