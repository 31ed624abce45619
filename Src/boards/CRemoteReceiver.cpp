#include "CRemoteReceiver.h"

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

// The remote's buttons; the projector button (148), the erasers and any
// other action broadcast nothing.
constexpr SActionMessage kActions[] = {
    {6, msg_EraseAllButton},
    {140, msg_PageUpButton},
    {141, msg_PageDownButton},
    {150, msg_AnnotateButton},
    {151, msg_ToggleDashboardButton},
    {149, msg_ToggleKeyboardButton},
    {32, msg_RedPen},
    {33, msg_GreenPen},
    {34, msg_BluePen},
    {35, msg_BlackPen},
    {17, msg_SnapshotButton},
    {143, msg_PrintButton},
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
