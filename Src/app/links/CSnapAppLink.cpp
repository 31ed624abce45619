#include "CSnapAppLink.h"

#include "CCorvaneDocApp.h"
#include "CCorvaneSounds.h"
#include "CCorvaneTempItems.h"
#include "CWhiteboard.h"
#include "Files.h"
#include "Sounds.h"

void CSnapAppLink::MakeASound(SInt32 inSound) { CCorvaneSounds::MakeASound(inSound); }

void CSnapAppLink::Beep() { ::SysBeep(1); }

LBroadcaster* CSnapAppLink::GetBroadcaster() { return &mApp; }

SInt32 CSnapAppLink::GetBoardStatus() const { return mApp.GetBoardStatus(); }

SInt32 CSnapAppLink::GetPenKind() {
    CWhiteboard* board = mApp.GetWhiteboard();
    return board != nullptr ? board->GetColor() : msg_BlackPen;
}

bool CSnapAppLink::IsProjectorModeOn() const { return mApp.GetProjector().IsOn(); }

void CSnapAppLink::WakeUpBoards() { mApp.RequireWhiteboard().WakeUp(); }

bool CSnapAppLink::GetTempFolder(std::filesystem::path& outFolder) {
    FSSpec folder;
    if (!CCorvaneTempItems::GetCorvaneTempFolder(folder, false)) return false;
    outFolder = FileSystem::PathOf(folder);
    return !outFolder.empty();
}
