// The board manager's two commands and the applying of a chosen board.
#include <algorithm>
#include <memory>

#include "BoardKindIds.h"
#include "CBoardIdentifier.h"
#include "CPhysicalBoard.h"
#include "CPortManager.h"
#include "CPortNode.h"
#include "CTouchBoard.h"
#include "CVirtualBoard.h"
#include "CWhiteboard.h"
#include "WhiteboardTrace.h"

namespace {

constexpr SInt32 kStatusWorking = 2;

// The hardware dialogs show or take the board's own samples: while one runs, the samples pass the
// live page by, as during a projector calibration, and leave no ink there.
class StSamplesToTheDialog {
public:
    explicit StSamplesToTheDialog(CWhiteboard& whiteboard)
        : mWhiteboard(whiteboard), mWasCalibrating(whiteboard.IsCalibrating()) {
        mWhiteboard.SetCalibrating(true);
    }
    ~StSamplesToTheDialog() { mWhiteboard.SetCalibrating(mWasCalibrating); }
    StSamplesToTheDialog(const StSamplesToTheDialog&) = delete;
    StSamplesToTheDialog& operator=(const StSamplesToTheDialog&) = delete;

private:
    CWhiteboard& mWhiteboard;
    bool mWasCalibrating;
};

}  // namespace

void CWhiteboard::TakeRecordMetrics(CVirtualBoard& record) {
    mMetrics = *record.GetBoardMetrics();
    mConfiguration.GetDefaultMetrics() = mMetrics;
}

bool CWhiteboard::IsConfigured(CVirtualBoard* record) const {
    const auto& boards = mConfiguration.GetBoards();
    return record != nullptr && std::find(boards.begin(), boards.end(), record) != boards.end();
}

void CWhiteboard::InstallRecord(CVirtualBoard* record) {
    // A dialog may hand back the configured record itself: it must survive
    // the replacement of the configured records.
    const bool configured = IsConfigured(record);
    if (!configured) mConfiguration.DeleteBoards();
    WhiteboardTrace("<CWhiteboard>apply board...add board");
    record->StartBoard();
    if (!configured) mConfiguration.AddBoard(record);
    TakeRecordMetrics(*record);
}

void CWhiteboard::ApplyBoard(CVirtualBoard* record, bool sameMetrics, bool /*fromMainThread*/) {
    if (record == nullptr) return;
    WhiteboardTrace("<CWhiteboard>apply board");
    InstallRecord(record);
    if (!sameMetrics) {
        WhiteboardTrace("<CWhiteboard>apply board...not old");
        Settings().InvalidateSavedCalibration();
    }
    WhiteboardTrace("<CWhiteboard>apply board..save preferences");
    Settings().SavePreferences();
    WhiteboardTrace("<CWhiteboard>apply board..save preferences..done");
    // Every caller is on the main thread here (the panel link hands its
    // events over), so the board-ready step runs at once.
    WhiteboardTrace("<CWhiteboard>apply board..set status");
    SetBoardStatusReady();
    WhiteboardTrace("<CWhiteboard>apply board..write shm");
    WriteShm();
    if (CPortManager* manager = CPortManager::GetPortManager()) manager->KillAllNodesExcept(record->GetPhysicalBoard());
}

void CWhiteboard::ConfigureBoard(LCommander* super) {
    CVirtualBoard* configured = mConfiguration.GetFirstBoard();
    CPortManager* manager = CPortManager::GetPortManager();
    const bool panelRunning = manager != nullptr && manager->IsMerrowindRunning() && mLink != nullptr;

    if (panelRunning) {
        // The panel application owns the ports now: no scan, only its boards.
        manager->StopIdling();
        CPhysicalBoard* current = configured ? configured->GetPhysicalBoard() : nullptr;
        manager->KillAllNodesExcept(current);
        if (current != nullptr) {
            if (CPortNode* node = manager->FindNode(current)) {
                current->SetHandedOver();
                node->SetPanelLink(this);
            }
        }
        // The wait handles the panel's events, which may replace the configured board.
        mLink->RequestBoardListAndWait();
        configured = mConfiguration.GetFirstBoard();
    }

    bool projectorWasOn = Projector().IsOn();
    const bool projectorWasAutomatic = Projector().IsAutomatic();

    mConfiguration.StopChecking();
    CVirtualBoard* record = configured;
    const bool ok = Dialogs().SelectBoard(super, &record, nullptr, false);
    if (!ok || record == nullptr) {
        if (record != nullptr && manager != nullptr) manager->KillAllNodesExcept(record->GetPhysicalBoard());
        mConfiguration.StartChecking();
        // Stopped above for the panel's board list; left stopped, no port
        // would be scanned or probed again.
        if (panelRunning) manager->StartIdling();
        return;
    }
    // A record the dialog made is ours from here on.
    std::unique_ptr<CVirtualBoard> owned(IsConfigured(record) ? nullptr : record);
    CPhysicalBoard* chosen = record->GetPhysicalBoard();

    bool releaseFailed = false;
    if (panelRunning) {
        if (chosen != nullptr && mLink->RequestRelease(PortNameOf(chosen))) {
            // The board comes back when the panel application has let it go.
            owned.reset();
            manager->KillNode_CalOnly(chosen, true);
            manager->StartIdling();
            return;
        }
        releaseFailed = true;
        if (chosen != nullptr) chosen->SetHandedOver();
    }

    Projector().SetAutomatic(false);
    Projector().TurnOff();
    owned.release();
    InstallRecord(record);
    if (record->MovesPointerOnly()) projectorWasOn = true;

    Settings().InvalidateSavedCalibration();
    Settings().SavePreferences();
    Synchronize();
    App().SetBoardStatus(kStatusWorking);

    if (releaseFailed) {
        if (!mProjectionText.empty() && Settings().UseSavedCalibration()) {
            std::string text = mProjectionText;  // read in place by the projector
            Projector().SetProjectionFromMerrowind(text, mConfiguration.HaveSelfAligningBoard());
        }
        manager->StartIdling();
    }

    if (manager != nullptr) manager->KillAllNodesExcept(record->GetPhysicalBoard());
    WriteShm();
    mConfiguration.StartChecking();

    if (projectorWasOn && !projectorWasAutomatic) Projector().TurnOn();
    if (record->NeedsAutomaticProjection()) Projector().SetAutomatic(true);
}

void CWhiteboard::CalibrateHardware(LCommander* super) {
    CVirtualBoard* configured = mConfiguration.GetFirstBoard();
    mConfiguration.StopChecking();

    CVirtualBoard* record = configured;
    bool coordinates = false;
    if (Dialogs().SelectBoard(super, &record, &coordinates, true) && record != nullptr) {
        std::unique_ptr<CVirtualBoard> owned(IsConfigured(record) ? nullptr : record);
        if (CPhysicalBoard* board = record->GetPhysicalBoard()) {
            const StSamplesToTheDialog noInk(*this);
            if (coordinates) {
                Dialogs().SetBoardCoordinates(super, *board);
            } else if (auto* touch = dynamic_cast<CTouchBoard*>(board)) {
                ETouchBoardType type = touch->GetBoardType();
                if (Dialogs().SelectTouchBoardType(super, type) && record->GetPhysicalBoard() == board)
                    Dialogs().CalibrateTouchBoard(super, *touch, type);
                // The dialogs run the event loop: the configured board may have
                // changed meanwhile, and an unplugged board has no geometry left.
                configured = mConfiguration.GetFirstBoard();
                if (configured != nullptr && record->GetPhysicalBoard() == board) {
                    configured->SetBoardMetrics(*touch->GetBoardMetrics());
                    TakeRecordMetrics(*configured);
                    Projector().SetAutomatic(false);
                    Projector().TurnOff();
                    Settings().InvalidateSavedCalibration();
                    Settings().SavePreferences();
                }
            } else if (board->GetBoardIdentifier().HasCapability(kBoardCalibratesWithLaserDialog)) {
                Dialogs().CalibrateLaserBoard(super, *board);
            }
        }
        owned.reset();
        configured = mConfiguration.GetFirstBoard();
        if (CPortManager* manager = CPortManager::GetPortManager())
            manager->KillAllNodesExcept(configured ? configured->GetPhysicalBoard() : nullptr);
    }
    mConfiguration.StartChecking();
}
