// What a panel's status lights show of the application beyond the board
// host: annotation, projector calibration, and whether the live page holds
// anything.
#pragma once

#include "AApplicationParts.h"
#include "TouchBoardHost.h"

class CTouchBoardLink : public ATouchBoardHost {
public:
    explicit CTouchBoardLink(const AApplicationParts& inParts) : mParts(inParts) {}

    bool AnnotationRunning() override;
    bool ProjectorCalibrationRunning() override;
    SInt32 LivePagePositionCount() override;

private:
    const AApplicationParts& mParts;
};
