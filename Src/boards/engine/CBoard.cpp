/*
 * Broadcasts changes of a board's ready flag.
 */
#include "CBoard.h"

#include "BoardMessages.h"

void CBoard::SetReady(bool ready) {
    if (ready == mReady) return;
    // Stored first, so listeners read the new value.
    mReady = ready;
    BroadcastMessage(msg_BoardReadyChanged, this);
}
