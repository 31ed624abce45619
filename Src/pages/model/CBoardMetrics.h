// The geometry of a board and of every page drawn on it: its size in board
// units and in inches, the pen size, and whether the board is laser-tracked.
// The scales, pen extent and aspect are derived and never stored.
#pragma once

#include "CPenPosition.h"
#include "CStreamable.h"

class CBoardMetrics : public CStreamable {
public:
    CBoardMetrics();  // the defaults of InitializeSelf
    CBoardMetrics(int width, int height, double physicalWidth, double physicalHeight, double penSize, bool laserBoard);
    CBoardMetrics(const CBoardMetrics& other);
    CBoardMetrics& operator=(const CBoardMetrics& other);

    // Size and laser flag; the pen size stays.
    void Set(int width, int height, double physicalWidth, double physicalHeight, bool laserBoard);
    void SetPenSize(double inches);
    void Recalc();

    // Same size in units and inches; pen size and laser flag do not count.
    bool operator==(const CBoardMetrics& other) const;
    bool operator!=(const CBoardMetrics& other) const { return !(*this == other); }

    // The extent in board units of an eraser or nib for one sample.
    void GetEraserWidth(const CPenPosition& sample, int* across, int* down) const;
    void GetHiliterWidth(const CPenPosition& sample, int* across, int* down) const;

    SInt32 CurrentVersion() override { return 2; }
    void InitializeSelf() override;
    void StreamSelf(const CStreamData& data) override;

    SInt32 mWidth = 8000;
    SInt32 mHeight = 8000;
    double mPhysicalWidth = 50.0;
    double mPhysicalHeight = 50.0;
    double mPenSize = 0.16;
    SInt32 mPenUnitsH = 0;
    SInt32 mPenUnitsV = 0;
    bool mLaserBoard = false;
    double mUnitsPerInchH = 0.0;
    double mUnitsPerInchV = 0.0;
    double mAspect = 1.0;

private:
    void NibExtent(float penWidth, int* across, int* down) const;
    void RepairAfterReading();
};
