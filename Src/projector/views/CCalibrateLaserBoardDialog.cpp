/*
 * Attaches itself and the align view to one laser board, starts the board's calibration and loops
 * until Cancel or the board's death. mBoard doubles as the loop's signal: ListenToMessage clears
 * it when the board dies, and with a null board the loop never starts.
 */
#include "CCalibrateLaserBoardDialog.h"

#include "CDialogHandler.h"
#include "CLaserAlignView.h"
#include "CLaserBoard.h"
#include "FrameworkMessages.h"
#include "LException.h"

namespace {

constexpr PaneIDT kWaitingID = FourCC("Wait");

}  // namespace

CCalibrateLaserBoardDialog::~CCalibrateLaserBoardDialog() {
    // Covers a dialog destroyed by an exception, before HandleDialog reached its
    // SetBoard(nullptr).
    if (mBoard) mBoard->RemoveListener(this);
}

bool CCalibrateLaserBoardDialog::HandleDialog(LCommander* super, CLaserBoard* board) {
    CDialogHandler handler(kResourceID, super);
    auto* dialog = dynamic_cast<CCalibrateLaserBoardDialog*>(handler.GetDialog());
    ThrowIfNil_(dialog);
    dialog->SetBoard(board);
    if (board) board->StartCalibration();
    dialog->Show();
    while (dialog->GetBoard() != nullptr && handler.DoDialog() != msg_Cancel) dialog->FollowReadings();
    // A board that went away is not told to stop.
    if (CLaserBoard* still = dialog->GetBoard()) {
        still->StopCalibration();
        dialog->SetBoard(nullptr);
    }
    return false;
}

void CCalibrateLaserBoardDialog::SetBoard(CLaserBoard* board) {
    if (mBoard) mBoard->RemoveListener(this);
    mBoard = board;
    if (board) board->AddListener(this);
    if (auto* view = dynamic_cast<CLaserAlignView*>(FindPaneByID(CLaserAlignView::class_ID))) view->SetBoard(board);
}

void CCalibrateLaserBoardDialog::FollowReadings() {
    LPane* waiting = FindPaneByID(kWaitingID);
    if (mBoard != nullptr && waiting != nullptr && waiting->IsVisible() && mBoard->GetReadingCount() > 0)
        waiting->Hide();
}

void CCalibrateLaserBoardDialog::ListenToMessage(MessageT message, void* parameter) {
    // Compared as LBroadcaster*, since a pointer to that base may differ from the CLaserBoard*.
    // mBoard is cleared directly because SetBoard would call RemoveListener on the dying board.
    if (message == msg_BroadcasterDied && mBoard && parameter == static_cast<LBroadcaster*>(mBoard)) {
        mBoard = nullptr;
        if (auto* view = dynamic_cast<CLaserAlignView*>(FindPaneByID(CLaserAlignView::class_ID)))
            view->SetBoard(nullptr);
        return;
    }
    CDialog::ListenToMessage(message, parameter);
}
