// What a panel's status lights show of the application beyond the board
// host: annotation, projector calibration, and whether the live page holds
// anything.
#pragma once

#include "TouchBoardHost.h"

class CCorvaneDocApp;

class CTouchBoardLink : public ATouchBoardHost {
public:
    explicit CTouchBoardLink(CCorvaneDocApp& inApp) : mApp(inApp) {}

    bool AnnotationRunning() override;
    bool ProjectorCalibrationRunning() override;
    SInt32 LivePagePositionCount() override;

private:
    CCorvaneDocApp& mApp;
};
