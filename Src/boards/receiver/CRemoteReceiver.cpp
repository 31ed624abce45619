#include "CRemoteReceiver.h"

#include "BoardActions.h"
#include "BoardKinds.h"
#include "BoardRequestMessages.h"
#include "BoardSettings.h"
#include "CCarbonXSerialPort.h"
#include "CPort.h"
#include "CTouchBoardInputHandler.h"

namespace {

struct SActionMessage {
    EBoardAction action;
    MessageT message;
};

// The remote's buttons; the projector button, the erasers and any other
// action broadcast nothing.
constexpr SActionMessage kActions[] = {
    {EBoardAction::EraseAll, msg_EraseAllButton},
    {EBoardAction::PageUp, msg_PageUpButton},
    {EBoardAction::PageDown, msg_PageDownButton},
    {EBoardAction::Annotate, msg_AnnotateButton},
    {EBoardAction::Dashboard, msg_ToggleDashboardButton},
    {EBoardAction::Keyboard, msg_ToggleKeyboardButton},
    {EBoardAction::RedPen, msg_RedPen},
    {EBoardAction::GreenPen, msg_GreenPen},
    {EBoardAction::BluePen, msg_BluePen},
    {EBoardAction::BlackPen, msg_BlackPen},
    {EBoardAction::Snapshot, msg_SnapshotButton},
    {EBoardAction::Print, msg_PrintButton},
};

}  // namespace

CRemoteReceiver::CRemoteReceiver(CPort* port) : CPhysicalBoard(port, new CTouchBoardInputHandler(port)) {
    if (auto* handler = dynamic_cast<CTouchBoardInputHandler*>(port->GetInputHandler())) handler->SetBoard(this);
}

CRemoteReceiver::~CRemoteReceiver() {
    // The input thread calls into this board: end it before any of it goes.
    GetPort()->SetInputHandler(nullptr);
}

CBoardIdentifier CRemoteReceiver::GetBoardIdentifier() {
    return CBoardIdentifier(kBoardKindRemoteReceiver, 0, 0, false, false);
}

void CRemoteReceiver::AskDiscover() {
    PostCommand(new CRemoteReceiverCommand(this, CRemoteReceiverCommand::kDiscover));
}

void CRemoteReceiver::AskBoardInfo() {
    PostCommand(new CRemoteReceiverCommand(this, CRemoteReceiverCommand::kBoardInfo));
}

void CRemoteReceiver::DoDiscover(CPort* port) {
    SInt16 vendor = 0;
    SInt16 product = 0;
    if (!port || !LookupUsbIdForPortName(port->GetPortName().GetCString(), &vendor, &product)) return;
    if (vendor == kVendor && product == kProduct) Response_Interrupt(0, nullptr, 0);
}

void CRemoteReceiver::DoBoardInfo() {
    SetBoardMetrics(CBoardMetrics(kUnits, kUnits, kInches, kInches, BoardSettings::Current().mPenSize, false));
    // The board turns ready when the engine takes this reply (a command
    // finished with the geometry known), not here: listeners of the ready
    // message may stop the board, and that must not happen while this
    // command is still being started.
    Response_Interrupt(0, nullptr, 0);
}

void CRemoteReceiver::HandleBoardAction(int action) {
    for (const auto& row : kActions) {
        if (row.action == EBoardAction(action)) {
            BroadcastMessage(row.message);
            return;
        }
    }
}

void CRemoteReceiverCommand::StartCommandSelf(CPort* port) {
    switch (mType) {
        case kDiscover:
            mReceiver->DoDiscover(port);
            break;
        case kBoardInfo:
            mReceiver->DoBoardInfo();
            break;
    }
}

bool CRemoteReceiverCommand::HandleResponse(CPhysicalBoard*, UInt16, unsigned char*, int) {
    mDone = true;
    mOK = true;
    return true;
}

CPhysicalBoard* BoardKinds::MakeRemoteReceiverProbe(CPort* port) { return new CRemoteReceiver(port); }
