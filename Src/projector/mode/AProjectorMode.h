// What the application and its document commands ask of projector mode: its
// state, the switch, the dashboard and the on-screen keyboard, the desktop
// actions and what a document's full-screen board needs; the board manager's
// questions come with it. The projector answers them itself. The defaults
// answer as a program without a projector: nothing is on and every request
// is refused, so the commands that need one stay disabled.
#pragma once

#include <array>

#include "DisplayList.h"
#include "ToolboxTypes.h"
#include "WhiteboardServices.h"

class LBroadcaster;

// The board positions of the projected screen's corners: top-left, bottom-left, top-right, bottom-right.
using SScreenQuad = std::array<SPoint32, 4>;

class AProjectorMode : public AWhiteboardProjector {
public:
    virtual bool IsCalibrating() const { return false; }
    virtual bool IsDashboardVisible() const { return false; }
    virtual void EnableProjector(bool /*on*/) {}
    virtual void ToggleDashboard() {}
    virtual void SuspendedApplication() {}
    virtual void ResumedApplication() {}
    virtual void SetModalState(bool /*modal*/) {}
    // Hears msg_Cancel while a calibration runs; nullptr without one.
    virtual LBroadcaster* GetBroadcaster() { return nullptr; }

    // What a document's full-screen board needs: the display projected on while the mode is on (nullptr: none),
    // and the news that a document entered or left full-screen mode.
    virtual GDHandle GetScreen() const { return nullptr; }
    virtual void NotifyScreenMode(bool /*fullScreen*/) {}
    // What a board view needs while the pen holds the mouse button: whether the pen's unrounded position belongs
    // to the press at this global point, and that position.
    virtual bool UseHiResMouse(Point /*global*/) const { return false; }
    virtual void GetHiResMouse(double& outH, double& outV) const { outH = outV = 0; }
    // The board buttons' desktop actions: print the projected screen, bring this program forward, and go
    // back to the program that was in front before it came forward.
    virtual void PrintScreen() {}
    virtual void SwitchToCorvane() {}
    virtual void ReturnToPreviousApplication() {}
    // Where the screen lies on the board, as the projector worked it out when it was switched on;
    // false while it is off or has none.
    virtual bool GetScreenQuad(SScreenQuad& /*corners*/) const { return false; }
};
