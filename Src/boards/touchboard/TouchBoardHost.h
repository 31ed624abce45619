// What a panel's status LEDs show of the application beyond the board host:
// annotation and projector calibration, and whether the live page holds
// anything. The application installs it; until then a stand-in answers "no"
// and an empty live page.
#pragma once

#include "ToolboxTypes.h"

class ATouchBoardHost {
public:
    virtual ~ATouchBoardHost() = default;
    // Main thread.
    virtual bool AnnotationRunning() { return false; }
    virtual bool ProjectorCalibrationRunning() { return false; }
    // Positions on the board manager's live page; -1 when there is no board
    // manager (the panel's LED pass then fails with err_NilPointer).
    virtual SInt32 LivePagePositionCount() { return 0; }
};

// nil restores the stand-in; the host outlives the boards.
void SetTouchBoardHost(ATouchBoardHost* host);
ATouchBoardHost& GetTouchBoardHost();
