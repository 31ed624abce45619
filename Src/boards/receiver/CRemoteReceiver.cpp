#include "CRemoteReceiver.h"

#include "BoardActions.h"
#include "BoardRequestMessages.h"
#include "BoardSettings.h"
#include "CCarbonXSerialPort.h"
#include "CPort.h"
#include "CTouchBoardInputHandler.h"

namespace {

struct SActionMessage {
    int action;
    MessageT message;
};

// The remote's buttons; the projector button, the erasers and any other
// action broadcast nothing.
constexpr SActionMessage kActions[] = {
    {kAction_EraseAll, msg_EraseAllButton},
    {kAction_PageUp, msg_PageUpButton},
    {kAction_PageDown, msg_PageDownButton},
    {kAction_Annotate, msg_AnnotateButton},
    {kAction_Dashboard, msg_ToggleDashboardButton},
    {kAction_Keyboard, msg_ToggleKeyboardButton},
    {kAction_RedPen, msg_RedPen},
    {kAction_GreenPen, msg_GreenPen},
    {kAction_BluePen, msg_BluePen},
    {kAction_BlackPen, msg_BlackPen},
    {kAction_Snapshot, msg_SnapshotButton},
    {kAction_Print, msg_PrintButton},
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
        if (row.action == action) {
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
