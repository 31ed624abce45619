// What the board engine needs of the application and its projector: the pen
// and touch-pad hooks through which projector mode takes samples as mouse
// input, and a few flags. The application implements it and installs it at
// start-up; until then a host that takes nothing and blocks nothing stands in.
//
// The hooks and the flags marked "any thread" are called on the input thread:
// they must not allocate, lock for long or touch the GUI, and flags must be
// atomics.
#pragma once

#include <atomic>

#include "CPenPosition.h"
#include "ToolboxTypes.h"

class CBoardHost {
public:
    virtual ~CBoardHost() = default;

    // Input thread: true when the sample was used (projector mode) and must
    // not be queued.
    virtual bool Pen_Interrupt(CPenPosition& /*sample*/) { return false; }
    virtual void TouchPad_Interrupt(int /*dx*/, int /*dy*/, bool /*button1*/, bool /*button2*/) {}

    // Any thread.
    virtual bool IsPrinting() { return false; }
    virtual bool ProjectorIsOn() { return false; }
    // False while the projector suspends board buttons.
    virtual bool BoardButtonsEnabled() { return true; }
    // The tick at which board buttons were enabled again; 0 while suspended.
    virtual UInt32 BoardButtonsEnabledTick() { return 0; }

    // Main thread.
    virtual bool IsFrontProcess() { return true; }
    virtual void ReportUserActivity() {}
    virtual void SysBeep(SInt16 /*duration*/) {}
};

// Installs the host (nil restores the stand-in); the host outlives the boards.
void SetBoardHost(CBoardHost* host);
CBoardHost& GetBoardHost();

// Set while a board view tracks a mouse drag: no board command starts then.
extern std::atomic<UInt8> gHackCorvaneInStillDownLoop;
