// The touch board's hardware calibration: first the board's own two-point
// calibration (the dialog shows where the lower-left and upper-right points
// lie and watches the board take them), then four raw touches at the middles
// of the writing area's edges, which become the extents of the board's
// information record; the board is then restarted.
#pragma once

#include "AlertIDs.h"
#include "CButtonMap.h"
#include "CDialog.h"
#include "LBroadcaster.h"

class CCalibrationPane;
class CTouchBoard;
class LCommander;

constexpr MessageT msg_TouchCalibrationPointTaken = 3600;

class CCalibrateTouchBoardDialog : public CDialog, public LBroadcaster {
public:
    static constexpr ClassIDT class_ID = FourCC("CaHD");
    static constexpr ResIDT kResourceID = 2011;
    static constexpr ResIDT kClickSound = 1001;
    static constexpr int kPointTakenBoardSound = 4;
    static constexpr UInt32 kGuardTicks = 30;

    using CDialog::CDialog;
    ~CCalibrateTouchBoardDialog() override;

    // Runs the whole procedure; true when it completed.
    static bool HandleDialog(LCommander* super, CTouchBoard* board, ETouchBoardType type);

    void SetBoard(CTouchBoard* board);
    CTouchBoard* GetBoard() const { return mBoard; }
    void ListenToMessage(MessageT message, void* parameter) override;
    static void ClickSound();
    static bool AskRetry2Point();

    // Whether four edge touches enclose a usable writing area: not empty, and
    // neither side less than half the other.
    static bool EdgesAreSound(SInt32 left, SInt32 top, SInt32 right, SInt32 bottom);
    // One eighth of a side in inches, as the instructions show it ("4.5", "3").
    static std::string EighthText(int inches);

    // The touch being awaited, for the procedure.
    void Collect();
    SInt32 GetPointX() const { return mPointX; }
    SInt32 GetPointY() const { return mPointY; }

private:
    CTouchBoard* mBoard = nullptr;
    bool mCollecting = false;
    UInt32 mGuardTime = 0;
    SInt32 mPointX = 0;
    SInt32 mPointY = 0;
};
