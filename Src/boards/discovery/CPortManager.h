// The application's one watcher of serial ports. Every 120 ticks it asks its
// allocator for the ports the system offers (udev's serial devices and the
// ports a setting names), keeps one port node per port, drops the nodes of
// ports that went away and makes nodes for new ones; on every idle call each
// node takes one probe step. A hot-plug notice brings a scan at the next idle
// call; where every change comes with a notice, the event loop is not woken
// for the 120-tick scans. Boards that turn up are offered with
// msg_OfferBoard. It also notes whether the Merrowind panel application is in
// charge of the boards, and drops every board before the system sleeps.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "LBroadcaster.h"
#include "LPeriodical.h"
#include "ToolboxTypes.h"

class CPhysicalBoard;
class CPort;
class CPortAllocator;
class CPortNode;
class LStream;

// A board was found: the payload is the address of a CPhysicalBoard pointer;
// a listener that takes the board sets the pointer to nil.
constexpr MessageT msg_OfferBoard = 2700;
// A port scan made a node for a new port; the payload is the CPortNode.
constexpr MessageT msg_PortNodeCreated = 2701;

// What a port scan asks of the boards in use, before it tells that no port
// holds a working board: whether one of them works. The board configuration
// answers.
class AActiveBoardSource {
public:
    virtual ~AActiveBoardSource() = default;
    virtual bool HaveActiveBoard() const = 0;
};

class CPortManager : public LPeriodical, public LBroadcaster {
public:
    static constexpr UInt32 kScanTicks = 120;
    // The FIFO the panel application reads while it runs.
    static constexpr const char* kPanelFifoPath = "//tmp//Merrowind";

    // Scans at the first idle call; the application starts the idling. The
    // panel application counts as running when its FIFO has a reader.
    explicit CPortManager(std::string panelFifoPath = kPanelFifoPath);
    // Deletes every node (boards and ports with them).
    ~CPortManager() override;
    CPortManager(const CPortManager&) = delete;
    CPortManager& operator=(const CPortManager&) = delete;

    // The application's port manager: the most recently built one that still
    // lives; nil when there is none.
    static CPortManager* GetPortManager();

    void SpendTime(const EventRecord& event) override;
    UInt32 TicksUntilWanted() override;
    // The port scan.
    void CheckNodes();
    // One probe step of every node, in list order.
    void CheckStartStopBoards();

    // The ports the system offers now (the caller owns them).
    std::vector<CPort*> CreatePortList();
    static void KillPortList(std::vector<CPort*> ports);
    // A port of the allocator's kind with empty names (the caller owns it).
    CPort* CreatePort();

    // Offers the board; true when a listener took it. A board nobody takes
    // leaves checking mode.
    bool DoesAnybodyWantThisBoard(CPhysicalBoard* board);
    // Marks failed every node that holds the board.
    void KillBoard(CPhysicalBoard* board);
    CPortNode* FindNode(CPhysicalBoard* board);
    CPortNode* FindNode(CPort* port);
    // Deletes the node holding the board (stopping the board first when asked)
    // and rescans at the next idle call.
    void KillNode_CalOnly(CPhysicalBoard* board, bool stop);
    // Deletes every node but the one holding the board (all of them for nil).
    void KillAllNodesExcept(CPhysicalBoard* board);
    // Stops every other node's board (only its probe when checkOnly) and
    // empties every node's kind set.
    void StopAllNodesExcept(CPhysicalBoard* board, bool checkOnly);
    // Appends a node the board manager built for a handed-over port; no
    // msg_PortNodeCreated.
    void AppendNode(CPortNode* node);
    const std::vector<CPortNode*>& GetNodes() const { return mNodes; }

    void SystemWillSleep();
    void SystemDidWakeUp();

    bool IsMerrowindRunning() const { return mPanelRunning; }
    void SetMerrowindRunningFlag(bool running) { mPanelRunning = running; }
    bool GetPreviousflag() const { return mPreviousBoard; }
    void SetPreviousflag(bool previous) { mPreviousBoard = previous; }

    // What the scan asks whether a board is active: the board manager sets
    // its board configuration. Without one, a scan that needs it throws
    // err_NilPointer.
    void SetActiveBoardSource(AActiveBoardSource* source) { mActiveBoardSource = source; }
    AActiveBoardSource* GetActiveBoardSource() const { return mActiveBoardSource; }

    // The identity of a port, written and read with this manager's allocator.
    void StreamOutPort(LStream& stream, CPort* port);
    CPort* StreamInPort(LStream& stream);

    // True when the FIFO exists and a reader holds it open.
    static bool ProbePanelApplication(const std::string& fifoPath);

private:
    bool HaveActiveBoard();
    void DeleteNodeAt(size_t index);
    void RescanAtNextIdle();

    UInt32 mNextScan;
    bool mRescanAsked;  // a scan is wanted at mNextScan even where ports come and go with notice
    std::unique_ptr<CPortAllocator> mAllocator;
    std::vector<CPortNode*> mNodes;
    bool mPanelRunning = false;
    bool mPreviousBoard = true;
    AActiveBoardSource* mActiveBoardSource = nullptr;
};
