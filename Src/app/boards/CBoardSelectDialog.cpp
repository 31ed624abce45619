/*
 * Runs the modal board chooser as a loop over a list whose rows hold copies of their port nodes'
 * state. HandleDialog fills the list, lays the window out and repeats RunPass until a pass ends in
 * OK or Cancel. A pass sets the buttons, compares rows with nodes when a check is due, then acts
 * on one dialog message. Node changes and selections arriving through ListenToMessage merely set
 * flags, which a later CheckBoards turns into row updates and redraws. Closing must detach the
 * dialog from the port manager, clear the static selected row and lift the host's suppression,
 * also when an exception ends the run.
 */
#include "CBoardSelectDialog.h"

#include "AlertIDs.h"
#include "AlertSink.h"
#include "BoardKinds.h"
#include "BoardMessages.h"
#include "CColObjPortNode.h"
#include "CCorvaneHelpButton.h"
#include "CCursorUtil.h"
#include "CDialogHandler.h"
#include "CErr.h"
#include "CObjectColumn.h"
#include "CPhysicalBoard.h"
#include "CPortManager.h"
#include "CPortNode.h"
#include "CSmallPanes.h"
#include "CSubviewExtender.h"
#include "CTouchBoardParser.h"
#include "CVirtualBoard.h"
#include "LControl.h"
#include "LMoreControls.h"
#include "LStr255.h"
#include "ResourceStore.h"
#include "SelectDialogPanes.h"
#include "StockPaneIDs.h"
#include "StringListIDs.h"
#include "SystemCursors.h"
#include "Ticks.h"

// HandleDialog sets this to zero when it opens and fills it again from GetCheckWhich after the
// loop, so the full set given here is just the state before the first dialog.
UInt32 CBoardSelectDialog::sProductsToCheck = BoardKinds::AllProbeBits();
// The find and calibration forms each have their own location, because LayOut gives them different
// window heights.
CDialogLocation CBoardSelectDialog::mFindLocation;
CDialogLocation CBoardSelectDialog::mCalibrateLocation;

namespace {

using namespace SelectDialogPanes;
constexpr PaneIDT kCheckAllID = FourCC("chAl");
constexpr PaneIDT kOverrideID = FourCC("Ovrr");
constexpr PaneIDT kRemoteIDID = FourCC("RmID");
constexpr PaneIDT kCoordinatesID = FourCC("Coor");
constexpr PaneIDT kKindFilterID = FourCC("ChTy");
constexpr PaneIDT kAllKindsID = FourCC("tAll");
constexpr PaneIDT kLaserKindsID = FourCC("tLTB");
constexpr PaneIDT kTouchKindsID = FourCC("tTSB");
constexpr PaneIDT kScaleID = FourCC("Bscl");
constexpr PaneIDT kLookID = FourCC("Look");
constexpr PaneIDT kWarningID = FourCC("Warn");
constexpr PaneIDT kHelpID = FourCC("HeLp");
constexpr PaneIDT kCommonID = FourCC("Cmon");
constexpr PaneIDT kIconID = FourCC("Mric");

constexpr SInt16 kCalibrateTitleItem = 15;
constexpr SInt16 kCalibrateButtonItem = 16;
constexpr SInt16 kCalibrateIcon = 1066;
// In ticks, about sixty to the second, so rows are compared with their nodes roughly once a second
// even when no node reports a change.
constexpr UInt32 kCheckInterval = 60;
// The remote filter runs from 0 to 4, the same range that CColObjPortNode::RemoteFilterLabel has
// labels for; the two must change together.
constexpr SInt32 kFilterSteps = 5;

// The firmware download window and the board-status notices stay away while the dialog shows the boards itself.
void SuppressBoardWindows(ABoardSelectionHost* inHost, bool inSuppress) {
    if (inHost != nullptr) inHost->SuppressBoardWindows(inSuppress);
}

void StoreRemoteFilter(ABoardSelectionHost* inHost) {
    if (inHost != nullptr) inHost->KeepRemoteFilter(gMerrowindRemoteIDFilter);
}

// Null for an empty selection as well as for an object of another class, so callers need a single
// null test.
CColObjPortNode* RowOf(CColObj* inObj) { return dynamic_cast<CColObjPortNode*>(inObj); }

// The board on a row's node, when the row has one.
CPhysicalBoard* BoardOf(const CColObjPortNode* inRow) {
    return inRow != nullptr && inRow->mPortNode != nullptr ? inRow->mPortNode->GetBoard() : nullptr;
}

// Without a board this gives the same default identifier AddNode puts in a new row, so a port that
// still has no board does not count as changed in CheckBoards.
CBoardIdentifier IdentifierOf(CPhysicalBoard* inBoard) {
    return inBoard != nullptr ? inBoard->GetBoardIdentifier() : CBoardIdentifier();
}

// Returns a copy, so what a row stores stays valid after the board has gone.
CBoardMetrics MetricsOf(CPhysicalBoard* inBoard) {
    return inBoard != nullptr ? *inBoard->GetBoardMetrics() : CBoardMetrics();
}

// These four properties decide whether CheckBoards updates and redraws a row; a difference in
// anything else the identifier holds goes unnoticed.
bool SameIdentifier(const CBoardIdentifier& inA, const CBoardIdentifier& inB) {
    return inA.GetKind() == inB.GetKind() && inA.GetModel() == inB.GetModel() &&
           inA.IsPanelRemote() == inB.IsPanelRemote() && inA.IsLightSensing() == inB.IsLightSensing();
}

}  // namespace

// Looks the pane up on each call and throws when it is missing or not a CObjectColumn, so the
// result needs no test.
CObjectColumn& CBoardSelectDialog::List() const {
    auto* list = dynamic_cast<CObjectColumn*>(const_cast<CBoardSelectDialog*>(this)->FindPaneByID(kListID));
    ThrowIfNil_(list);
    return *list;
}

// Judges by the state the row copied at the last check, not by the node's present state. The board
// may therefore be gone already although this answers true, which is why Accept tests for it
// again.
bool CBoardSelectDialog::IsValid() const {
    const CColObjPortNode* row = RowOf(List().GetSelectedColumnObject());
    return row != nullptr && row->Enabled();
}

// Picks the radio button from the families present in the bits: laser and touch give kAllKindsID,
// one alone gives its own button, and neither gives kAllKindsID too. HandleDialog passes zero, so
// the dialog opens on kAllKindsID.
void CBoardSelectDialog::SetCheckWhich(UInt32 inProducts) {
    auto* group = dynamic_cast<LRadioGroupView*>(FindPaneByID(kKindFilterID));
    if (group == nullptr) return;
    const bool touch = (inProducts & BoardKinds::ProbeBitsWith(kBoardListedWithTouchBoards)) != 0;
    if ((inProducts & BoardKinds::ProbeBitsWith(kBoardListedWithLaserBoards)) != 0) {
        group->SetCurrentRadioID(touch ? kAllKindsID : kLaserKindsID);
    } else {
        group->SetCurrentRadioID(touch ? kTouchKindsID : kAllKindsID);
    }
}

UInt32 CBoardSelectDialog::GetCheckWhich() const {
    // Every choice of the filter probes for every kind of board.
    return BoardKinds::AllProbeBits();
}

// Builds the row from the node's present state and connects the listeners that keep it current.
// The node must not be null. Setting mNodesChanged makes the next pass compare the rows at once
// instead of waiting for the interval.
void CBoardSelectDialog::AddNode(CPortNode* inNode, bool inSelect) {
    const SPortNodeState state = inNode->GetState();
    auto* row =
        new CColObjPortNode(state, CBoardIdentifier(), CBoardMetrics(), inNode, state.mStatus == kBoardPortInUse);
    // Through this the row learns of the node's death and clears its pointer, the sign by which
    // CheckBoards removes it.
    inNode->AddListener(row);
    if (CPhysicalBoard* board = inNode->GetBoard()) {
        board->AddListener(row);
        row->mBoardIdentifier = board->GetBoardIdentifier();
        row->mBoardMetrics = *board->GetBoardMetrics();
    }
    CObjectColumn& list = List();
    list.AppendObjList(row, inSelect);
    if (inSelect) list.SelectObj(row);
    // The dialog listens as well as the row: msg_PortNodeChanged sets mNodesChanged here, while
    // the row reacts to the node's death.
    inNode->AddListener(this);
    mNodesChanged = true;
}

bool CBoardSelectDialog::CheckBoards() {
    CObjectColumn& list = List();
    bool changed = false;
    // Runs from the last row to the first so that a deletion does not shift rows still to be
    // visited. With four rows, deleting row 3 moves row 4 to index 3, and the loop goes on with
    // row 2.
    for (TableIndexT index = list.size(); index >= 1; --index) {
        CColObjPortNode* row = RowOf(list.GetObj(index));
        if (row == nullptr) continue;
        if (row->mPortNode == nullptr) {
            // Cleared before the deletion, so the static pointer cannot be left on a row that is
            // no longer in the list.
            if (CColObjPortNode::sSelected == row) CColObjPortNode::sSelected = nullptr;
            list.DeleteObj(index, true);
            changed = true;
            continue;
        }
        SPortNodeState state = row->mPortNode->GetState();
        // In use is sticky: once a row has been seen in this state it keeps showing it, whatever
        // the node reports afterwards. TryCheckBoard relies on the same flag to leave such ports
        // alone.
        if (row->mPortInUse) {
            state.mStatus = kBoardPortInUse;
        } else if (state.mStatus == kBoardPortInUse) {
            row->mPortInUse = true;
        }
        CPhysicalBoard* board = row->mPortNode->GetBoard();
        const CBoardIdentifier identifier = IdentifierOf(board);
        const CBoardMetrics metrics = MetricsOf(board);
        const bool differs = !(state == row->mPortState) || !SameIdentifier(identifier, row->mBoardIdentifier) ||
                             metrics != row->mBoardMetrics;
        if (differs) {
            row->mPortState = state;
            row->mBoardIdentifier = identifier;
            row->mBoardMetrics = metrics;
        }
        // mRedrawRows covers what the comparison cannot see: the remote filter label depends on
        // the selected row and a global value, neither of which is part of the copied state.
        if (differs || mRedrawRows) {
            list.RefreshCell({index, 1});
            changed = true;
        }
        // With nothing selected, the first ready row met is selected. As the walk goes upwards
        // from the end, that is the lowest ready row in the list.
        if (row->Enabled() && !list.HasSelection()) list.SelectCell({index, 1});
    }
    mRedrawRows = false;
    return changed;
}

// Starts probing on the row's port. Rows without a node, with a board already found or with the
// port in use are skipped, so it can be called for any row, null included.
void CBoardSelectDialog::TryCheckBoard(CObjectColumn* inList, CColObjPortNode* inRow) {
    if (inRow == nullptr || inRow->mPortNode == nullptr || inRow->mPortNode->GetBoard() != nullptr ||
        inRow->mPortInUse) {
        return;
    }
    inRow->mPortNode->AddProducts(GetCheckWhich());
    inList->RefreshCell(inList->GetFirstSelectedCell());
}

// The button stays hidden until some row's port is in use; from then on it remains visible and is
// enabled just while such a row is selected. The list is searched only while the button is still
// hidden.
void CBoardSelectDialog::CheckPortOverride() {
    LPane* button = FindPaneByID(kOverrideID);
    if (button == nullptr) return;
    const CColObjPortNode* selected = RowOf(List().GetSelectedColumnObject());
    if (selected != nullptr && selected->IsPortInUse()) {
        if (!button->IsVisible()) button->Show();
        EnablePane(*button, true);
    } else if (button->IsVisible()) {
        EnablePane(*button, false);
    } else {
        CObjectColumn& list = List();
        for (TableIndexT index = 1; index <= list.size(); ++index) {
            const CColObjPortNode* row = RowOf(list.GetObj(index));
            if (row != nullptr && row->IsPortInUse()) {
                button->Show();
                break;
            }
        }
        EnablePane(*button, false);
    }
}

void CBoardSelectDialog::ListenToMessage(MessageT inMessage, void* ioParam) {
    switch (inMessage) {
        case msg_OfferBoard:
            // The parameter is the address of the sender's board pointer. The dialog must start
            // listening before the pointer is cleared, since the board is reached through it.
            if (auto** offered = static_cast<CPhysicalBoard**>(ioParam); offered != nullptr && *offered != nullptr) {
                (*offered)->AddListener(this);
                *offered = nullptr;
            }
            return;
        case msg_PortNodeCreated:
            AddNode(static_cast<CPortNode*>(ioParam), false);
            return;
        case msg_BoardCheckTimedOut:
            if (CPortManager* manager = CPortManager::GetPortManager()) {
                // A void pointer has to be cast back to the type it was made from, here CBoard,
                // before the dynamic cast can find the physical board.
                manager->KillBoard(dynamic_cast<CPhysicalBoard*>(static_cast<CBoard*>(ioParam)));
            }
            return;
        case msg_PortNodeChanged:
            mNodesChanged = true;
            return;
        case kListID:
            // The filter label belongs to the selected row, so both the old and the new row need
            // drawing. The redraw itself waits for the next CheckBoards.
            mRedrawRows = true;
            CColObjPortNode::sSelected = RowOf(List().GetSelectedColumnObject());
            return;
        default:
            LDialogBox::ListenToMessage(inMessage, ioParam);
    }
}

namespace {

// What the dialog loop keeps between passes.
struct SBoardDialogRun {
    CDialogHandler& handler;
    CBoardSelectDialog& dialog;
    CObjectColumn& list;
    bool calibrate;
    // Null when the caller did not ask for coordinates; the 'Coor' button is then hidden.
    bool* coordinates;
    // Holds the configured record on entry, possibly null, and receives the new record when
    // another board is accepted.
    CVirtualBoard** record;
    ABoardSelectionHost* host;
    // Starting at the present tick makes the first pass run a check.
    UInt32 nextCheck = TickCount();
    bool checkDue = false;
    bool alertNoPorts = false;
    // Put back when msg_Cancel ends the dialog, since the filter button changes the global value
    // at once.
    SInt32 filterAtOpening = 0;
};

// Sets the buttons from the selected row. Finding a board needs a ready row; calibrating also
// needs its board to be present and to support calibration, and coordinates have a test of their
// own.
void UpdateButtons(SBoardDialogRun& ioRun) {
    CBoardSelectDialog& dialog = ioRun.dialog;
    const CColObjPortNode* selected = RowOf(ioRun.list.GetSelectedColumnObject());
    CPhysicalBoard* board = BoardOf(selected);
    bool okOn = false;
    bool coordinatesOn = false;
    // In calibration mode the condition guarantees a board, which the two calls below depend on;
    // in find mode they are short-circuited and the board may be null.
    if (dialog.IsValid() && (!ioRun.calibrate || board != nullptr)) {
        okOn = !ioRun.calibrate || board->SupportsCalibration();
        coordinatesOn = ioRun.calibrate && board->SupportsCoordinates();
    }
    LPane& ok = ioRun.handler.RequirePane<LPane>(kPaneID_OKButton);
    if (ok.IsEnabled() != okOn) {
        EnablePane(ok, okOn);
        if (ioRun.coordinates != nullptr) EnablePane(ioRun.handler.RequirePane<LPane>(kCoordinatesID), coordinatesOn);
    }
    dialog.CheckPortOverride();

    bool anyFree = false;
    for (TableIndexT index = 1; index <= ioRun.list.size(); ++index) {
        const CColObjPortNode* row = RowOf(ioRun.list.GetObj(index));
        // The same test as in TryCheckBoard, so Check All is enabled exactly when it has at least
        // one port to probe. Change both together.
        if (row != nullptr && row->mPortNode != nullptr && row->mPortNode->GetBoard() == nullptr && !row->mPortInUse) {
            anyFree = true;
        }
    }
    EnablePane(ioRun.handler.RequirePane<LPane>(kCheckAllID), anyFree);

    bool remoteOn = false;
    if (selected != nullptr && selected->mPortNode != nullptr && board != nullptr) {
        // Asks the node for its live status, unlike IsValid, which reads the row's copy.
        remoteOn = selected->mPortNode->GetState().mStatus == kBoardReady &&
                   board->GetBoardIdentifier().UsesMerrowindRemoteControl();
    }
    EnablePane(ioRun.handler.RequirePane<LPane>(kRemoteIDID), remoteOn);
}

// Adapts the one view resource to the two forms. It changes the window's size, so HandleDialog
// calls it before restoring the location.
void LayOut(SBoardDialogRun& ioRun) {
    CBoardSelectDialog& dialog = ioRun.dialog;
    LPane& scale = ioRun.handler.RequirePane<LPane>(kScaleID);
    LPane& look = ioRun.handler.RequirePane<LPane>(kLookID);
    Rect scaleFrame, lookFrame;
    scale.CalcPortFrameRect(scaleFrame);
    look.CalcPortFrameRect(lookFrame);
    look.Hide();
    // Stretches the scale pane down over the place of the hidden pane: with bottoms at 200 and 260
    // it grows by 60. Both frames are measured before anything moves.
    scale.ResizeFrameBy(0, SInt16(lookFrame.bottom - scaleFrame.bottom), false);

    LPane& warning = ioRun.handler.RequirePane<LPane>(kWarningID);
    if (!ioRun.calibrate) {
        SDimension16 size;
        warning.GetFrameSize(size);
        warning.Hide();
        // The find form has no warning, so the window shrinks by the height that pane took up.
        dialog.ResizeWindowBy(0, SInt16(-size.height));
    } else {
        auto& icon = ioRun.handler.RequirePane<CIconSuitePane>(kIconID);
        if (icon.mIconID != kCalibrateIcon) {
            icon.mIconID = kCalibrateIcon;
            icon.Refresh();
        }
        if (auto* help = dynamic_cast<CCorvaneHelpButton*>(dialog.FindPaneByID(kHelpID)))
            help->SetHelpTopic(LStr255("HardwareCalibration"));
        dialog.SetDescriptor(LStr255(ResourceStore::GetIndString(STRx_CorvaneTexts, kCalibrateTitleItem)));
        auto& ok = ioRun.handler.RequirePane<LControl>(kPaneID_OKButton);
        ok.SetDescriptor(LStr255(ResourceStore::GetIndString(STRx_CorvaneTexts, kCalibrateButtonItem)));
        ioRun.handler.AddCommandKeyButton(&ioRun.handler.RequirePane<LControl>(kPaneID_CancelButton), 'd', true, 0, 0,
                                          true);
    }
    auto& header = ioRun.handler.RequirePane<CListHeaderView>(kHeaderID);
    header.mClickable = false;
    ioRun.list.SetListHeader(&header);
    // Bound to all four edges after the window has its final height, so the shortening above does
    // not resize the pane through this binding.
    ioRun.handler.RequirePane<LPane>(kCommonID).SetFrameBinding(SBooleanRect{true, true, true, true});
}

enum class EEnding { None, OK, Cancel };

// Decides what OK means for the selected row. The filter is stored as soon as the row is valid, so
// it is kept even when the dialog then stays open or ends as Cancel because the configured board
// was chosen again.
EEnding Accept(SBoardDialogRun& ioRun) {
    if (!ioRun.dialog.IsValid()) return EEnding::None;
    StoreRemoteFilter(ioRun.host);
    CPhysicalBoard* board = BoardOf(RowOf(ioRun.list.GetSelectedColumnObject()));
    // The row still counts as ready but its board has gone. The dialog stays open and a check
    // brings the row up to date.
    if (board == nullptr) {
        ioRun.checkDue = true;
        return EEnding::None;
    }
    CVirtualBoard* passed = *ioRun.record;
    // The configured board was chosen again, so no second record is made for it. Calibration goes
    // ahead with the old record; finding has nothing to change and merely wakes the board.
    if (passed != nullptr && passed->GetPhysicalBoard() == board) {
        if (ioRun.calibrate) return EEnding::OK;
        board->WakeUp();
        return EEnding::Cancel;
    }
    // From here on the caller's pointer is overwritten, not deleted, so a caller that still needs
    // the old record must hold its own pointer to it.
    board->SwitchOutOfCheckingMode();
    *ioRun.record = new CVirtualBoard(board, 0, 0);
    return EEnding::OK;
}

// One turn of the loop. The buttons are set before the rows are compared, so a state found by
// CheckBoards in this pass reaches them in the next.
EEnding RunPass(SBoardDialogRun& ioRun) {
    CBoardSelectDialog& dialog = ioRun.dialog;
    if (dialog.mNodesChanged || TickCount() >= ioRun.nextCheck) {
        // Cleared before the check runs, so a change reported meanwhile sets it again and gets a
        // check of its own in the next pass.
        dialog.mNodesChanged = false;
        ioRun.nextCheck = TickCount() + kCheckInterval;
        ioRun.checkDue = true;
    }
    UpdateButtons(ioRun);
    dialog.Show();
    if (ioRun.alertNoPorts) {
        // Cleared first so the alert appears once. It follows Show and UpdatePort, which put the
        // dialog on screen behind it.
        ioRun.alertNoPorts = false;
        dialog.UpdatePort();
        CErr::ForceUserInteraction();
        NoteAlert(ALRT_NoPorts);
    }
    CCursorUtil::SetTheCursor(kArrowCursor);
    if (ioRun.checkDue) {
        dialog.CheckBoards();
        ioRun.checkDue = false;
    }
    ioRun.handler.WakeBy(ioRun.nextCheck);
    const MessageT message = ioRun.handler.DoDialog();
    // Reset after each message, so a 'Coor' that Accept turned down does not leave true behind for
    // a later OK or Cancel.
    if (ioRun.coordinates != nullptr) *ioRun.coordinates = false;
    switch (message) {
        case msg_OK:
        case kPaneID_OKButton:
            return Accept(ioRun);
        case kCoordinatesID:
            if (ioRun.coordinates != nullptr) *ioRun.coordinates = true;
            return Accept(ioRun);
        case msg_Cancel:
            gMerrowindRemoteIDFilter = ioRun.filterAtOpening;
            return EEnding::Cancel;
        case kListID:
            dialog.TryCheckBoard(&ioRun.list, RowOf(ioRun.list.GetSelectedColumnObject()));
            return EEnding::None;
        case kCheckAllID:
            for (TableIndexT index = 1; index <= ioRun.list.GetCount(); ++index) {
                dialog.TryCheckBoard(&ioRun.list, RowOf(ioRun.list.GetObj(index)));
            }
            return EEnding::None;
        case kRemoteIDID:
            // Steps down by one and wraps: 0, 4, 3, 2, 1, 0, which shows as ABC, disable, A, B, C,
            // ABC. Adding 4 instead of subtracting 1 keeps the value from going negative.
            gMerrowindRemoteIDFilter = (gMerrowindRemoteIDFilter + kFilterSteps - 1) % kFilterSteps;
            // No row's copied state changes with the filter, so without this flag CheckBoards
            // would leave the old label standing.
            dialog.mRedrawRows = true;
            ioRun.checkDue = true;
            return EEnding::None;
        case kOverrideID:
            CErr::ForceUserInteraction();
            NoteAlert(ALRT_PortInUse);
            return EEnding::None;
        default:
            return EEnding::None;
    }
}

}  // namespace

bool CBoardSelectDialog::HandleDialog(LCommander* inSuper, CVirtualBoard** ioRecord, bool* outCoordinates,
                                      bool inCalibrate, ABoardSelectionHost* inHost) {
    // Tested before the windows are suppressed, so this failure has nothing to undo.
    ThrowIfNil_(ioRecord);
    CCursorUtil::SetTheCursor(kWatchCursor);
    SuppressBoardWindows(inHost, true);
    bool confirmed = false;
    try {
        CDialogHandler handler(kResourceID, inSuper);
        auto* dialog = dynamic_cast<CBoardSelectDialog*>(handler.GetDialog());
        ThrowIfNil_(dialog);
        auto& list = handler.RequirePane<CObjectColumn>(kListID);
        SBoardDialogRun run{handler, *dialog, list, inCalibrate, outCoordinates, ioRecord, inHost};
        list.AddListener(dialog);
        dialog->SetLatentSub(&list);
        list.AddListener(&handler);
        handler.RequirePane<LControl>(kCheckAllID).AddListener(&handler);
        auto& override = handler.RequirePane<LControl>(kOverrideID);
        override.AddListener(&handler);
        override.Hide();
        sProductsToCheck = 0;

        CPortManager* manager = CPortManager::GetPortManager();
        if (manager != nullptr && !manager->IsMerrowindRunning()) manager->CheckNodes();
        // A copy of the node list, so the loop below does not depend on the manager's own
        // container.
        const std::vector<CPortNode*> nodes = manager != nullptr ? manager->GetNodes() : std::vector<CPortNode*>();
        run.alertNoPorts = nodes.empty();
        CPhysicalBoard* configured = *ioRecord != nullptr ? (*ioRecord)->GetPhysicalBoard() : nullptr;
        // The null test matters: without it a missing configured board would equal the missing
        // board of each empty port and select those rows.
        for (CPortNode* node : nodes) dialog->AddNode(node, configured != nullptr && node->GetBoard() == configured);
        // Attached after the existing nodes have their rows, so msg_PortNodeCreated adds rows for
        // later nodes.
        if (manager != nullptr) manager->AddListener(dialog);

        LayOut(run);
        (inCalibrate ? mCalibrateLocation : mFindLocation).RestoreLocation(dialog);
        if (outCoordinates != nullptr) {
            handler.RequirePane<LControl>(kCoordinatesID).AddListener(&handler);
        } else {
            handler.RequirePane<LPane>(kCoordinatesID).Hide();
        }
        dialog->SetCheckWhich(sProductsToCheck);
        run.filterAtOpening = gMerrowindRemoteIDFilter;

        EEnding ending = EEnding::None;
        while (ending == EEnding::None) ending = RunPass(run);
        confirmed = ending == EEnding::OK;

        list.RemoveListener(dialog);
        sProductsToCheck = dialog->GetCheckWhich();
        if (manager != nullptr) {
            // Read after the loop: following OK with another board this is the new record,
            // otherwise the one passed in. Its board is the one excepted when the nodes are
            // stopped.
            CVirtualBoard* kept = *ioRecord;
            manager->RemoveListener(dialog);
            manager->StopAllNodesExcept(kept != nullptr ? kept->GetPhysicalBoard() : nullptr, false);
        }
        (inCalibrate ? mCalibrateLocation : mFindLocation).SaveLocation(dialog);
    } catch (...) {
        // The static pointer outlives the dialog, so it is cleared on this path too, and the
        // suppression is lifted before the exception goes on to the caller.
        CColObjPortNode::sSelected = nullptr;
        SuppressBoardWindows(inHost, false);
        throw;
    }
    CColObjPortNode::sSelected = nullptr;
    SuppressBoardWindows(inHost, false);
    return confirmed;
}
