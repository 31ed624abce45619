// What the application object needs of projector mode: its state, the
// switch, the dashboard and the on-screen keyboard (the board engine's input
// thread reaches the projector through its own host, never through this).
// Until a projector is installed nothing is on and every request is refused,
// so the commands that need one stay disabled.
#pragma once

#include <array>

#include "ToolboxTypes.h"

struct GDevice;
class LBroadcaster;

// The board positions of the projected screen's corners: top-left, bottom-left, top-right, bottom-right.
using SScreenQuad = std::array<SPoint32, 4>;

class ACorvaneProjector {
public:
    virtual ~ACorvaneProjector() = default;
    virtual bool IsOn() const = 0;
    // Switched on for a board that needs it (the remote receiver): the user may not switch it off.
    virtual bool IsAutomatic() const = 0;
    virtual bool IsCalibrating() const = 0;
    virtual bool IsAnnotating() const = 0;
    virtual bool IsSpotlighting() const = 0;
    virtual bool IsRevealing() const = 0;
    virtual bool IsDashboardVisible() const = 0;
    virtual void EnableProjector(bool on) = 0;
    virtual void TurnOn() = 0;
    virtual void TurnOff() = 0;
    virtual void ToggleDashboard() = 0;
    virtual void ToggleKeyboard() = 0;
    virtual void SuspendedApplication() = 0;
    virtual void ResumedApplication() = 0;
    virtual void SetModalState(bool modal) = 0;
    // Hears msg_Cancel while a calibration runs; nullptr without one.
    virtual LBroadcaster* GetBroadcaster() = 0;

    // What a document's full-screen board needs: the display projected on (nullptr: none), the end of a
    // running annotation, reveal or spotlight (false when none ran), and the news that a document entered
    // or left full-screen mode. Without a projector nothing runs.
    virtual GDevice* GetScreen() const { return nullptr; }
    // What a board view needs while the pen holds the mouse button: whether the pen's unrounded position belongs
    // to the press at this global point, and that position.
    virtual bool UseHiResMouse(Point /*global*/) const { return false; }
    virtual void GetHiResMouse(double& outH, double& outV) const { outH = outV = 0; }
    virtual bool ReturnFromAnnotation(bool /*toPreviousApp*/) { return false; }
    virtual void NotifyScreenMode(bool /*fullScreen*/) {}
    // The board buttons' desktop actions: print the projected screen, bring this program forward, and go
    // back to the program that was in front before it came forward.
    virtual void PrintScreen() {}
    virtual void SwitchToCorvane() {}
    virtual void ReturnToPreviousApplication() {}
    // Where the screen lies on the board, as the projector worked it out when it was switched on;
    // false while it is off or has none.
    virtual bool GetScreenQuad(SScreenQuad& /*corners*/) const { return false; }
};
