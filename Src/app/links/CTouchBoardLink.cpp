/*
 * Forwards the status lights' questions to projector mode and the board manager.
 */
#include "CTouchBoardLink.h"

#include "AProjectorMode.h"
#include "CPenList.h"
#include "CWhiteboard.h"

bool CTouchBoardLink::AnnotationRunning() { return mParts.GetProjector().IsAnnotating(); }

bool CTouchBoardLink::ProjectorCalibrationRunning() { return mParts.GetProjector().IsCalibrating(); }

// Without a board manager the answer is -1, which differs from an empty page's 0.
SInt32 CTouchBoardLink::LivePagePositionCount() {
    CWhiteboard* board = mParts.GetWhiteboard();
    return board == nullptr ? -1 : SInt32(board->GetLivePage().GetPens().size());
}
