// Projector mode as the application object holds it: the whole of what the
// projector answers, from which the application hands the board manager its
// part (AWhiteboardProjector) and documents theirs (ADocumentProjector), and
// what the application itself and its links ask besides: the state, the
// switch, the dashboard and the on-screen keyboard, suspend and resume, modal
// dialogs, the calibration's cancel, and the pen's fine pointer. The projector
// answers them itself. The defaults answer as a program without a projector:
// nothing is on and every request is refused, so the commands that need one
// stay disabled.
#pragma once

#include "ADocumentProjector.h"
#include "DisplayList.h"
#include "Handle.h"
#include "ToolboxTypes.h"
#include "WhiteboardServices.h"

class LBroadcaster;

class AProjectorMode : public AWhiteboardProjector, public ADocumentProjector {
public:
    virtual bool IsCalibrating() const { return false; }
    virtual bool IsDashboardVisible() const { return false; }
    // The running annotation, reveal or spotlight began with another program in front: it shows that program and
    // gives it the front back when it ends.
    virtual bool IsCoverOverAnotherProgram() const { return false; }
    virtual void EnableProjector(bool /*on*/) {}
    void ToggleDashboard() override {}
    virtual void SuspendedApplication() {}
    virtual void ResumedApplication() {}
    virtual void SetModalState(bool /*modal*/) {}
    // Hears msg_Cancel while a calibration runs; nullptr without one.
    virtual LBroadcaster* GetBroadcaster() { return nullptr; }

    GDHandle GetScreen() const override { return nullptr; }
    void NotifyScreenMode(bool /*fullScreen*/) override {}
    // What a board view needs for a press the pen made, held or already let go: whether the pen's unrounded
    // position belongs to the press at this global point, and that position.
    virtual bool UseHiResMouse(Point /*global*/) const { return false; }
    virtual void GetHiResMouse(double& outH, double& outV) const { outH = outV = 0; }
    void PrintScreen() override {}
    // A picture of the projected screen without the projector's own windows (owned by the caller); nullptr while
    // projector mode is off or when none could be taken.
    virtual Handle GrabScreen() { return nullptr; }
    void SwitchToCorvane() override {}
    void ReturnToPreviousApplication() override {}
    // Where the screen lies on the board, as the projector worked it out when it was switched on;
    // false while it is off or has none.
    virtual bool GetScreenQuad(SScreenQuad& /*corners*/) const { return false; }
};
