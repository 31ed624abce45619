// The board manager's dialogs as the application shows them: the board
// selection, the touch board's size type and hardware calibration, the board
// coordinates and the laser alignment. The other calibrations belong to
// projector mode.
#pragma once

#include "WhiteboardServices.h"

class ABoardSelectionHost;

class CWhiteboardDialogs : public AWhiteboardDialogs {
public:
    // What the board selection finds of the application; nil (the start) lets it do without.
    void SetSelectionHost(ABoardSelectionHost* inHost) { mSelectionHost = inHost; }
    ABoardSelectionHost* GetSelectionHost() const { return mSelectionHost; }

    bool SelectBoard(LCommander* inSuper, CVirtualBoard** ioRecord, bool* outCoordinates, bool inCalibrate) override;
    bool SelectTouchBoardType(LCommander* inSuper, ETouchBoardType& ioType) override;
    bool SetBoardCoordinates(LCommander* inSuper, CPhysicalBoard& inBoard) override;
    bool CalibrateTouchBoard(LCommander* inSuper, CTouchBoard& inBoard, ETouchBoardType inType) override;
    bool CalibrateLaserBoard(LCommander* inSuper, CPhysicalBoard& inBoard) override;

private:
    ABoardSelectionHost* mSelectionHost = nullptr;
};
