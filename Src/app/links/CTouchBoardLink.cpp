#include "CTouchBoardLink.h"

#include "CCorvaneDocApp.h"
#include "CPenList.h"
#include "CWhiteboard.h"

bool CTouchBoardLink::AnnotationRunning() { return mApp.GetProjector().IsAnnotating(); }

bool CTouchBoardLink::ProjectorCalibrationRunning() { return mApp.GetProjector().IsCalibrating(); }

SInt32 CTouchBoardLink::LivePagePositionCount() {
    CWhiteboard* board = mApp.GetWhiteboard();
    return board == nullptr ? -1 : SInt32(board->GetLivePage().GetPens().size());
}
