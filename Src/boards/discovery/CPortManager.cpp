#include "CPortManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "CCarbonXSerialPort.h"
#include "CPhysicalBoard.h"
#include "CPort.h"
#include "CPortNode.h"
#include "LException.h"
#include "PortIdentity.h"
#include "Ticks.h"
#include "WhiteboardTrace.h"

namespace {

CPortManager* sPortManager = nullptr;

// The ports of one scan that no node took; deleted however the scan ends.
struct PortList {
    std::vector<CPort*> ports;
    ~PortList() {
        for (CPort* port : ports) delete port;
    }
};

}  // namespace

CPortManager::CPortManager(std::string panelFifoPath)
    : mNextScan(TickCount()), mRescanAsked(true), mAllocator(std::make_unique<CCarbonXSerialPortAllocator>()) {
    mPanelRunning = ProbePanelApplication(panelFifoPath);
    PortIdentity::SetPortAllocator(mAllocator.get());
    sPortManager = this;
    mAllocator->SetHotPlugListener([this] { RescanAtNextIdle(); });
}

void CPortManager::RescanAtNextIdle() {
    mNextScan = TickCount();
    mRescanAsked = true;
}

CPortManager::~CPortManager() {
    mAllocator->SetHotPlugListener(nullptr);
    if (sPortManager == this) {
        sPortManager = nullptr;
        PortIdentity::SetPortAllocator(nullptr);
    }
    KillAllNodesExcept(nullptr);
    mAllocator.reset();
}

CPortManager* CPortManager::GetPortManager() { return sPortManager; }

bool CPortManager::ProbePanelApplication(const std::string& fifoPath) {
    // Only a FIFO counts: opening whatever else stands at that path for
    // writing is no sign of the panel application and may have effects.
    struct stat info {};
    if (stat(fifoPath.c_str(), &info) != 0 || !S_ISFIFO(info.st_mode)) return false;
    const int fd = open(fifoPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    return true;
}

void CPortManager::SpendTime(const EventRecord&) {
    const UInt32 now = TickCount();
    if (SInt32(now - mNextScan) >= 0) {
        mRescanAsked = false;
        CheckNodes();
        mNextScan = now + kScanTicks;
    }
    CheckStartStopBoards();
}

// A node's step wants the next pass; a probe that runs waits for its board. Scans wake the loop only
// when asked for (a hot-plug notice, a wake-up, a dropped node) or when ports can come or go
// unannounced (no hot-plug notices, or ports a setting names); otherwise a scan comes with the next
// idle pass after its time.
UInt32 CPortManager::TicksUntilWanted() {
    if (std::any_of(mNodes.begin(), mNodes.end(), [](const CPortNode* node) { return node->HasStepToTake(); }))
        return 0;
    if (!mRescanAsked && !mAllocator->PortsChangeUnannounced()) return kNoDeadline;
    const SInt32 left = SInt32(mNextScan - TickCount());
    return left > 0 ? UInt32(left) : 0;
}

bool CPortManager::HaveActiveBoard() {
    if (!mActiveBoardSource) Throw_(err_NilPointer);
    return mActiveBoardSource->HaveActiveBoard();
}

void CPortManager::CheckNodes() {
    PortList list;
    list.ports = CreatePortList();
    auto listed = [&](CPortNode* node) {
        return std::any_of(list.ports.begin(), list.ports.end(), [&](CPort* port) { return node->HoldsPort(port); });
    };

    bool anyFailed = false;
    bool anyHealthy = false;
    for (size_t i = 0; i < mNodes.size();) {
        CPortNode* node = mNodes[i];
        if (!listed(node)) {
            DeleteNodeAt(i);
            continue;
        }
        (node->IsFailed() ? anyFailed : anyHealthy) = true;
        if (node->GetBoard() && node->GetBoard()->GetBoardStatus() == kBoardPortLost) {
            DeleteNodeAt(i);
            continue;
        }
        ++i;
    }

    // Every board found so far was refused or failed, and none works: any
    // board may now be adopted, so offer the first one there is again.
    if (anyFailed && !anyHealthy && !HaveActiveBoard()) {
        WhiteboardTrace("<CPortManager>apply another board");
        mPreviousBoard = false;
        for (CPortNode* node : mNodes) {
            if ((!node->IsFailed() || !node->IsTimedOut()) && node->GetBoard()) {
                WhiteboardTrace("<CPortManager>Doesanybody want this board");
                DoesAnybodyWantThisBoard(node->GetBoard());
                break;
            }
        }
    }

    bool built = false;
    for (CPort*& port : list.ports) {
        if (std::any_of(mNodes.begin(), mNodes.end(), [&](CPortNode* node) { return node->HoldsPort(port); })) continue;
        auto* node = new CPortNode(port);
        port = nullptr;
        mNodes.push_back(node);
        built = true;
        BroadcastMessage(msg_PortNodeCreated, node);
        if (mPanelRunning || HaveActiveBoard()) node->ClearProductSet();
    }

    if (built) std::stable_sort(mNodes.begin(), mNodes.end(), CPortNode::Compare_Nodes);
}

void CPortManager::CheckStartStopBoards() {
    // By index: a step may add or remove nodes.
    for (size_t i = 0; i < mNodes.size(); ++i) mNodes[i]->CheckStartStopNode();
}

std::vector<CPort*> CPortManager::CreatePortList() {
    std::vector<CPort*> ports;
    mAllocator->GetPorts(ports);
    return ports;
}

void CPortManager::KillPortList(std::vector<CPort*> ports) {
    for (CPort* port : ports) delete port;
}

CPort* CPortManager::CreatePort() { return mAllocator->CreateOnePort(); }

bool CPortManager::DoesAnybodyWantThisBoard(CPhysicalBoard* board) {
    if (!board) return false;
    CPhysicalBoard* offered = board;
    BroadcastMessage(msg_OfferBoard, &offered);
    if (offered) {
        board->SwitchOutOfCheckingMode();
        return false;
    }
    return true;
}

void CPortManager::KillBoard(CPhysicalBoard* board) {
    for (CPortNode* node : mNodes)
        if (board && node->GetBoard() == board) node->SetFailed();
}

CPortNode* CPortManager::FindNode(CPhysicalBoard* board) {
    if (!board) return nullptr;
    for (CPortNode* node : mNodes)
        if (node->GetBoard() == board) return node;
    return nullptr;
}

CPortNode* CPortManager::FindNode(CPort* port) {
    if (!port) return nullptr;
    for (CPortNode* node : mNodes)
        if (node->GetPort() == port) return node;
    return nullptr;
}

void CPortManager::DeleteNodeAt(size_t index) {
    CPortNode* node = mNodes[index];
    mNodes.erase(mNodes.begin() + std::ptrdiff_t(index));
    delete node;
}

void CPortManager::KillNode_CalOnly(CPhysicalBoard* board, bool stop) {
    if (CPortNode* node = FindNode(board)) {
        if (stop) board->Stop();
        DeleteNodeAt(size_t(std::find(mNodes.begin(), mNodes.end(), node) - mNodes.begin()));
    }
    RescanAtNextIdle();
}

void CPortManager::KillAllNodesExcept(CPhysicalBoard* board) {
    // The list is settled before any node goes, so whatever a dying board's
    // listeners do meanwhile sees only the nodes that stay.
    std::vector<CPortNode*> keep;
    std::vector<CPortNode*> drop;
    for (CPortNode* node : mNodes) (board && node->GetBoard() == board ? keep : drop).push_back(node);
    mNodes = std::move(keep);
    for (CPortNode* node : drop) delete node;
}

void CPortManager::StopAllNodesExcept(CPhysicalBoard* board, bool checkOnly) {
    for (size_t i = 0; i < mNodes.size(); ++i) {
        CPortNode* node = mNodes[i];
        if (CPhysicalBoard* own = node->GetBoard(); own && own != board) {
            if (checkOnly)
                own->StopCheck();
            else
                own->Stop();
        }
        node->ClearProductSet();
    }
    CheckStartStopBoards();
}

void CPortManager::AppendNode(CPortNode* node) {
    if (node) mNodes.push_back(node);
}

void CPortManager::SystemWillSleep() {
    StopIdling();
    StopAllNodesExcept(nullptr, false);
    KillAllNodesExcept(nullptr);
}

void CPortManager::SystemDidWakeUp() {
    StartIdling();
    RescanAtNextIdle();
}

void CPortManager::StreamOutPort(LStream& stream, CPort* port) { PortIdentity::StreamOutPort(stream, port); }

CPort* CPortManager::StreamInPort(LStream& stream) { return PortIdentity::StreamInPort(stream, *mAllocator); }
