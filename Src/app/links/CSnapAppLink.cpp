/*
 * Answers the snapshot side's questions by asking the application's parts and controls at the
 * moment of each call, holding references that must outlive the link.
 */
#include "CSnapAppLink.h"

#include "AProjectorMode.h"
#include "CCorvaneSounds.h"
#include "CCorvaneTempItems.h"
#include "CWhiteboard.h"
#include "Files.h"
#include "LException.h"
#include "Sounds.h"

void CSnapAppLink::MakeASound(SInt32 inSound) { CCorvaneSounds::MakeASound(inSound); }

void CSnapAppLink::Beep() { ::SysBeep(1); }

LBroadcaster* CSnapAppLink::GetBroadcaster() { return &mBroadcaster; }

SInt32 CSnapAppLink::GetBoardStatus() const { return mControls.GetBoardStatus(); }

// Black stands in while there is no board manager to ask.
SInt32 CSnapAppLink::GetPenKind() {
    CWhiteboard* board = mParts.GetWhiteboard();
    return board != nullptr ? board->GetColor() : msg_BlackPen;
}

bool CSnapAppLink::IsProjectorModeOn() const { return mParts.GetProjector().IsOn(); }

// Unlike GetPenKind, this throws when there is no board manager.
void CSnapAppLink::WakeUpBoards() {
    CWhiteboard* board = mParts.GetWhiteboard();
    ThrowIfNil_(board);
    board->WakeUp();
}

// On a false result outFolder may already have been overwritten with an empty path.
bool CSnapAppLink::GetTempFolder(std::filesystem::path& outFolder) {
    FSSpec folder;
    if (!CCorvaneTempItems::GetCorvaneTempFolder(folder, false)) return false;
    outFolder = FileSystem::PathOf(folder);
    return !outFolder.empty();
}
