/*
 * Draws one port node as a list row and turns its state into text and icons. The row paints from
 * its own copies of the state, identifier and metrics, which its owner refreshes, so the picture
 * changes when those copies do and not whenever the node moves on. The live node supplies just the
 * port's name, and a null pointer to it marks a row whose node has died.
 */
#include "CColObjPortNode.h"

#include <cstddef>

#include "BoardKinds.h"
#include "BoardMessages.h"
#include "CObjectColumn.h"
#include "CPort.h"
#include "CPortNode.h"
#include "CTouchBoardParser.h"
#include "QuickDraw.h"
#include "ResourceStore.h"
#include "StringListIDs.h"
#include "UTextTraits.h"

// The row that shows the remote filter label. It does not own the row, so whoever removes that row
// must clear it.
CColObjPortNode* CColObjPortNode::sSelected = nullptr;

namespace {

// Download progress counts in tenths, so 10 is the whole.
constexpr SInt32 kDownloadDone = 10;
constexpr SInt16 kProbingIcon = 1043;

// The values are the column indexes given to the drawing helpers, counted from 0, so their order
// must match the columns of the list.
enum EColumn {
    kProbeColumn,
    kStateTextColumn,
    kStateIconColumn,
    kBoardIconColumn,
    kKindColumn,
    kSizeColumn,
    kPortColumn,
    kFilterColumn
};

constexpr SInt16 kNoSearchItem = 4;

// Steps count from 1: step 1 takes the first entry of the probe order. Step 0, negative steps and
// steps past the end fall back to the general item; testing the lower bound first keeps the index
// from wrapping.
SInt16 SearchItem(SInt32 inStep) {
    const auto probed = BoardKinds::ProbeOrder();
    if (inStep >= 1 && std::size_t(inStep) <= probed.size()) return probed[std::size_t(inStep - 1)].mSearchingItem;
    return kNoSearchItem;
}

}  // namespace

CColObjPortNode::CColObjPortNode(const SPortNodeState& inState, const CBoardIdentifier& inIdentifier,
                                 const CBoardMetrics& inMetrics, CPortNode* inNode, bool inPortInUse)
    : mPortState(inState),
      mBoardIdentifier(inIdentifier),
      mBoardMetrics(inMetrics),
      mPortNode(inNode),
      mPortInUse(inPortInUse) {}

// Empty while the node is gone or has no port, so callers need no test of their own.
std::string CColObjPortNode::GetDescriptor() const {
    if (mPortNode == nullptr || mPortNode->GetPort() == nullptr) return std::string();
    return mPortNode->GetPort()->GetPortName().GetString();
}

// Rows are equal when they stand for the same node, whatever state they have copied.
bool CColObjPortNode::IsEqual(const CColObj* inOther) const {
    const auto* other = dynamic_cast<const CColObjPortNode*>(inOther);
    return other != nullptr && other->mPortNode == mPortNode;
}

// Clears the pointer but leaves the row in the list; removing it is up to the list's owner, so the
// other methods must cope with a null node until then.
void CColObjPortNode::ListenToMessage(MessageT inMessage, void* ioParam) {
    if (inMessage == msg_BroadcasterDied && ioParam == static_cast<LBroadcaster*>(mPortNode)) mPortNode = nullptr;
}

// Reads the copied state, so it agrees with what the row shows.
bool CColObjPortNode::Enabled() const { return mPortState.mStatus == kBoardReady; }

bool CColObjPortNode::IsPortInUse() const { return mPortState.mStatus == kBoardPortInUse; }

std::string CColObjPortNode::StateText(const SPortNodeState& inState) {
    SInt16 item = 0;
    switch (inState.mStatus) {
        case kBoardStopped:
            // A stopped port with kinds still left to probe gets a different text from one that
            // has none.
            item = inState.mKindsLeft != 0 ? 13 : 1;
            break;
        case kBoardReady:
            item = 2;
            break;
        case kBoardPortInUse:
            item = 3;
            break;
        case kBoardPortLost:
            item = 6;
            break;
        case kBoardSearching:
            item = SearchItem(inState.mStep);
            break;
        case kBoardNotResponding:
            item = 5;
            break;
        case kPortNodeDownloading:
            // No progress and full progress have texts of their own. In between the percentage is
            // built here: progress 7 gives item 7 followed by 70%.
            if (inState.mProgress == 0) {
                item = 12;
            } else if (inState.mProgress == kDownloadDone) {
                item = 8;
            } else {
                return ResourceStore::GetIndString(STRx_PortStates, 7) + " " + std::to_string(inState.mProgress * 10) +
                       "%";
            }
            break;
        case kBoardWirelessDown:
            item = 15;
            break;
        default:
            return std::string();
    }
    return ResourceStore::GetIndString(STRx_PortStates, item);
}

// Zero means no icon. Stopped ports and unlisted states get it, as does a download that has not
// yet progressed.
SInt16 CColObjPortNode::StateIcon(const SPortNodeState& inState) {
    switch (inState.mStatus) {
        case kBoardReady:
            return 1021;
        case kBoardPortInUse:
            return 1038;
        case kBoardPortLost:
            return 1019;
        case kBoardSearching:
            return 1024;
        case kBoardNotResponding:
        case kBoardWirelessDown:
            return 1020;
        case kPortNodeDownloading:
            if (inState.mProgress == 0) return 0;
            return inState.mProgress == kDownloadDone ? 1045 : 1044;
        case kBoardNeverAnswered:
        default:
            return 0;
    }
}

std::string CColObjPortNode::RemoteFilterLabel(SInt32 inFilter) {
    static const char* const kLabels[] = {"ABC", "C", "B", "A", "disable"};
    // The order belongs to the filter values 0 to 4; anything outside gives an empty label instead
    // of reading past the array.
    return inFilter >= 0 && inFilter <= 4 ? kLabels[inFilter] : std::string();
}

void CColObjPortNode::DrawSelf(CObjectColumn& inList, const STableCell&, const Rect& inCellRect) {
    const Rect row = RowRect(inCellRect);
    const SInt16 justification = UTextTraits::SetPortTextTraits(inList.GetTextTraitsID());
    // The node has died but the row is not yet removed, so it is left blank.
    if (mPortNode == nullptr) return;
    ::PenNormal();
    if (mPortState.mKindsLeft != 0) PlotSuiteOnePiece(inList, kProbingIcon, kProbeColumn, row, true);
    DrawOnePiece(inList, StateText(mPortState), kStateTextColumn, row, justification);
    if (const SInt16 icon = StateIcon(mPortState); icon != 0)
        PlotSuiteOnePiece(inList, icon, kStateIconColumn, row, true);
    const bool ready = Enabled();
    if (ready) {
        if (const ResIDT icon = mBoardIdentifier.GetBoardIcon(); icon != 0) {
            PlotSuiteOnePiece(inList, icon, kBoardIconColumn, row, true);
        }
        DrawOnePiece(inList, mBoardIdentifier.GetBoardSizeString(mBoardMetrics), kSizeColumn, row, justification);
    }
    // Progress takes precedence over the board's kind in this column, even for a ready row; a row
    // with neither leaves it empty.
    if (mPortState.mProgress != 0) {
        DrawOnePiece(inList, "LT", kKindColumn, row, justification);
    } else if (ready) {
        DrawOnePiece(inList, mBoardIdentifier.GetBoardKindString(), kKindColumn, row, justification);
    }
    // Set after the other columns are drawn, so bold applies to the port name and to the filter
    // label that may follow.
    if (ready) ::TextFace(bold);
    DrawOnePiece(inList, GetDescriptor(), kPortColumn, row, justification);
    // All three conditions must hold, so at most one row shows the label. Moving the selection
    // therefore calls for a redraw of the row that had it.
    if (ready && mBoardIdentifier.UsesMerrowindRemoteControl() && sSelected == this) {
        DrawOnePiece(inList, RemoteFilterLabel(gMerrowindRemoteIDFilter.load()), kFilterColumn, row, justification);
    }
}
