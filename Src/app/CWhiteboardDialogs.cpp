/*
 * Connects the board dialog service to the dialog classes by passing each request to a static
 * HandleDialog. The board type and the physical board arrive as references and go on as pointers,
 * so the dialogs work on the caller's own objects.
 */
#include "CWhiteboardDialogs.h"

#include "CBoardSelectDialog.h"
#include "CBoardTypeSelectDialog.h"

bool CWhiteboardDialogs::SelectBoard(LCommander* inSuper, CVirtualBoard** ioRecord, bool* outCoordinates,
                                     bool inCalibrate) {
    return CBoardSelectDialog::HandleDialog(inSuper, ioRecord, outCoordinates, inCalibrate);
}

bool CWhiteboardDialogs::SelectTouchBoardType(LCommander* inSuper, ETouchBoardType& ioType) {
    return CBoardTypeSelectDialog::HandleDialog(inSuper, &ioType);
}

bool CWhiteboardDialogs::SetBoardCoordinates(LCommander* inSuper, CPhysicalBoard& inBoard) {
    CBoardCoordsDialog::HandleDialog(inSuper, &inBoard);
    return true;
}
