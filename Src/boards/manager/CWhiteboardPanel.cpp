// The board manager's side of the panel link: the panel application's
// checked events, handled on the main thread.
#include <memory>
#include <vector>

#include "CCarbonXSerialPort.h"
#include "CPhysicalBoard.h"
#include "CPort.h"
#include "CPortManager.h"
#include "CPortNode.h"
#include "CRemoteReceiver.h"
#include "CTouchBoard.h"
#include "CVirtualBoard.h"
#include "CWhiteboard.h"

// The port list is fetched afresh on each call and the device name must match exactly; an empty
// list makes every device unknown. CMerrowindCommunication::Dispatch drops listed and released
// boards that fail this test.
bool CWhiteboard::IsKnownPort(const std::string& device) {
    std::vector<CCarbonSerialPort_portNameT> ports;
    CCarbonXSerialPort::GetPortList(ports);
    for (const CCarbonSerialPort_portNameT& port : ports)
        if (port.first == device) return true;
    return false;
}

void CWhiteboard::SetMerrowindRunning(bool running) {
    if (CPortManager* manager = CPortManager::GetPortManager()) manager->SetMerrowindRunningFlag(running);
}

// False covers both cases: there is no link, or the link could not send.
bool CWhiteboard::SendBoardAvailable(std::string_view portName) {
    return mLink != nullptr && mLink->SendBoardAvailable(portName);
}

// Shared by listed and released boards. It returns nil without a port manager or a port. The smart
// pointers free a half-built port or board on an early exit; once the node is appended, the
// returned board is also held by that node, so the caller must not delete it.
CPhysicalBoard* CWhiteboard::CreatePortNodeWithData(const MerrowindBoard& data, bool handedOver) {
    CPortManager* manager = CPortManager::GetPortManager();
    if (manager == nullptr) return nullptr;
    std::unique_ptr<CPort> port(manager->CreatePort());
    if (!port) return nullptr;
    port->SetPortNames({data.device, data.PortPath(), ""});

    std::unique_ptr<CPhysicalBoard> board;
    if (data.IsRemoteReceiver()) {
        board = std::make_unique<CRemoteReceiver>(port.get());
    } else {
        auto touch = std::make_unique<CTouchBoard>(port.get());
        touch->SetBoardMetrics(CBoardMetrics(data.WidthUnits(), data.HeightUnits(), data.width, data.height,
                                             Settings().GetPenSize(), false));
        // data is const, so the writable pointer passed on comes from a local copy.
        std::string name = data.name;
        touch->SetBoardDataWithName(name.data(), data.e1, data.e2, data.e3, data.e4, data.width, data.height);
        board = std::move(touch);
    }
    // Deleting the node later gives the port back to the panel application.
    if (handedOver) board->SetHandedOver();
    board->SetBoardStatus(kBoardReady);

    // Never probed: the node comes with its board and nothing to look for.
    auto node = std::make_unique<CPortNode>(port.release());
    node->ClearProductSet();
    node->SetBoard(board.get());
    node->SetPanelLink(this);
    manager->AppendNode(node.release());
    return board.release();
}

void CWhiteboard::AddMerrowindBoard(const MerrowindBoard& board) { CreatePortNodeWithData(board, false); }

void CWhiteboard::TakeMerrowindBoard(const MerrowindBoard& data, bool /*atStartUp*/,
                                     const std::string& projectionText) {
    // Stored before the checks, so the new text replaces the old one even when no board can be
    // created.
    mProjectionText = projectionText;
    CPortManager* manager = CPortManager::GetPortManager();
    if (manager == nullptr) return;
    // Idling stays stopped while the node is added and the board applied; each exit after this
    // point has to start it again.
    manager->StopIdling();
    CPhysicalBoard* board = CreatePortNodeWithData(data, true);
    if (board == nullptr) {
        manager->StartIdling();
        return;
    }
    auto* record = new CVirtualBoard(board, 0, 0);
    // Compared before ApplyBoard receives the record, so the test is against the default metrics
    // as they stood until now.
    const bool sameMetrics = *record->GetBoardMetrics() == mConfiguration.GetDefaultMetrics();
    ApplyBoard(record, sameMetrics, false);
    manager->StartIdling();

    // An automatic projection takes precedence; the panel's calibration text is used only when
    // none is needed and the setting allows it.
    if (record->NeedsAutomaticProjection()) {
        PerformProjection();
    } else if (Settings().UseSavedCalibration()) {
        std::string text = mProjectionText;  // read in place by the projector
        Projector().SetProjectionFromMerrowind(text, mConfiguration.HaveSelfAligningBoard());
    }
}
