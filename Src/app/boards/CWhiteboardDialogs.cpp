/*
 * Hands each request of the board manager to the dialog class that runs it and returns that
 * dialog's answer where the caller needs one.
 */
#include "CWhiteboardDialogs.h"

#include "CBoardSelectDialog.h"
#include "CBoardTypeSelectDialog.h"
#include "CCalibrateLaserBoardDialog.h"
#include "CCalibrateTouchBoardDialog.h"
#include "CLaserBoard.h"

bool CWhiteboardDialogs::SelectBoard(LCommander* inSuper, CVirtualBoard** ioRecord, bool* outCoordinates,
                                     bool inCalibrate) {
    return CBoardSelectDialog::HandleDialog(inSuper, ioRecord, outCoordinates, inCalibrate, mSelectionHost);
}

bool CWhiteboardDialogs::SelectTouchBoardType(LCommander* inSuper, ETouchBoardType& ioType) {
    return CBoardTypeSelectDialog::HandleDialog(inSuper, &ioType);
}

bool CWhiteboardDialogs::SetBoardCoordinates(LCommander* inSuper, CPhysicalBoard& inBoard) {
    CBoardCoordsDialog::HandleDialog(inSuper, &inBoard);
    return true;
}

bool CWhiteboardDialogs::CalibrateTouchBoard(LCommander* inSuper, CTouchBoard& inBoard, ETouchBoardType inType) {
    return CCalibrateTouchBoardDialog::HandleDialog(inSuper, &inBoard, inType);
}

bool CWhiteboardDialogs::CalibrateLaserBoard(LCommander* inSuper, CPhysicalBoard& inBoard) {
    // Only a laser board can be aligned. For a board of another class the cast gives nil, and the
    // answer is false without a dialog having opened.
    auto* laser = dynamic_cast<CLaserBoard*>(&inBoard);
    return laser != nullptr && CCalibrateLaserBoardDialog::HandleDialog(inSuper, laser);
}
