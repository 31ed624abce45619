// One serial port as the port manager watches it: the node owns the port and
// the board found on it, and probes the port one board kind after the other,
// in the order of the table of board kinds, by building a board of that kind
// in checking mode and waiting until it reports ready, fails or times out. A
// board that becomes ready is offered to the rest of the application.
#pragma once

#include <string_view>

#include "LBroadcaster.h"
#include "LListener.h"
#include "SPortNodeState.h"
#include "ToolboxTypes.h"

class CPhysicalBoard;
class CPort;

// Broadcast by a node, with no payload, after a probe step that left it with a
// board (or a download).
constexpr MessageT msg_PortNodeChanged = 3800;

// What a node whose port the panel application handed over needs of the
// panel link: telling that application the port is free again.
class APanelPortLink {
public:
    virtual ~APanelPortLink() = default;
    // Sends "eBoardAvailable|<port name>|"; false when it was not written.
    virtual bool SendBoardAvailable(std::string_view portName) = 0;
};

class CPortNode : public LBroadcaster, public LListener {
public:
    // Probe steps: between idle and exhausted, step s probes for the kind of
    // row s - 1 of BoardKinds::ProbeOrder.
    static constexpr SInt32 kStepIdle = 0;
    static constexpr SInt32 kStepExhausted = 7;

    // Takes the port: step 0, flags clear, every kind to probe, no board.
    explicit CPortNode(CPort* port);
    // Stops and deletes the board, then the port; a board the panel
    // application handed over gives its port back through the panel link.
    ~CPortNode() override;
    CPortNode(const CPortNode&) = delete;
    CPortNode& operator=(const CPortNode&) = delete;

    // One step of the probe; never blocks.
    void CheckStartStopNode();
    void ListenToMessage(MessageT message, void* payload) override;
    SPortNodeState GetState();

    void ClearProductSet() { mKinds = 0; }
    void AddProducts(UInt32 kinds) { mKinds |= kinds; }
    UInt32 GetProductSet() const { return mKinds; }

    CPort* GetPort() const { return mPort; }
    CPhysicalBoard* GetBoard() const { return mBoard; }
    // The board manager's nodes for handed-over ports come with their board
    // (the node owns it from then on) and an empty kind set.
    void SetBoard(CPhysicalBoard* board);
    void SetPanelLink(APanelPortLink* link) { mPanelLink = link; }

    SInt32 GetStep() const { return mStep; }
    bool IsFailed() const { return mFailed; }
    // Its next step would act: it has kinds left to probe and no probe running, it has run out of
    // kinds, or its probe board timed out. A probe that runs moves on by the board's messages,
    // which its own passes (paced by the port's answers and the commands' deadlines) send.
    bool HasStepToTake() const;
    bool IsTimedOut() const { return mTimedOut; }
    void SetFailed() { mFailed = true; }
    void SetTimedOut() { mTimedOut = true; }

    // The node's port, or its board's port, is this port.
    bool HoldsPort(CPort* port);

    // Port-name order: byte by byte, upper case before lower case.
    static bool Compare_Nodes(CPortNode* a, CPortNode* b);

private:
    void Advance();
    void StartProbe();
    void ProbeStep();
    CPhysicalBoard* MakeProbeBoard(SInt32 step);
    void DeleteBoard();

    SInt32 mStep = kStepIdle;
    bool mTimedOut = false;
    bool mFailed = false;
    CPort* mPort;
    CPhysicalBoard* mBoard = nullptr;
    // The probe bits (BoardKinds) of the kinds still to probe for.
    UInt32 mKinds;
    APanelPortLink* mPanelLink = nullptr;
};
