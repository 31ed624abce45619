// The probe state machine of a port node on real pseudo-terminals: the
// simulator plays a touch board, a bare pseudo-terminal plays a port with
// nothing behind it, and a fake udev tree a remote receiver's adapter.
#include <gtest/gtest.h>

#include "BoardKinds.h"
#include "CRemoteReceiver.h"
#include "CTouchBoard.h"
#include "DiscoveryFixtures.h"
#include "MainThreadCall.h"
#include "TouchBoardSimProcess.h"

namespace {

// The probe order of the table of board kinds: the remote receiver, then the touch, laser and Nimbo boards.
constexpr SInt32 kReceiverStep = 1;
constexpr SInt32 kTouchStep = 2;
constexpr SInt32 kLaserStep = 3;
constexpr SInt32 kNimboStep = 4;

// The step and board kind at each msg_PortNodeChanged.
class NodeSteps : public LListener {
public:
    // Listening starts with construction, so it should be made before the node's first pass;
    // earlier steps would be missing from the list.
    explicit NodeSteps(CPortNode* node) : mNode(node) { node->AddListener(this); }
    void ListenToMessage(MessageT message, void*) override {
        if (message != msg_PortNodeChanged) return;
        // A step that builds nothing leaves the node without a board, and the kind is then
        // recorded as 0.
        const UInt16 kind = mNode->GetBoard() ? mNode->GetBoard()->GetBoardIdentifier().GetKind() : 0;
        seen.push_back({mNode->GetStep(), kind});
    }
    std::vector<std::pair<SInt32, UInt16>> seen;

private:
    CPortNode* mNode;
};

// Drives the probing by hand. The fixture does not set the manager idling, so a test adds nodes
// itself and steps them through Probe or CheckStartStopBoards, while PumpUntil gives the boards
// their own passes. Results are read from the node, the recorded steps and the offers in the log.
class PortNodeProbe : public ::testing::Test {
protected:
    PortNodeProbe() {
        manager.AddListener(&log);  // before the configuration, to see offers before they are taken
        boards = std::make_unique<TestBoardManager>();
    }
    ~PortNodeProbe() override {
        // Null spares no node, so every node goes while the configuration and the log are still
        // there to hear of it.
        manager.KillAllNodesExcept(nullptr);
        boards.reset();
    }

    // The node is handed to the manager. The pointer returned is for looking on only and must not
    // be used once a scan or the teardown has dropped the node.
    CPortNode* AddNode(const CCarbonSerialPort_portNameT& names) {
        auto* node = new CPortNode(new CCarbonXSerialPort(names));
        manager.AppendNode(node);
        return node;
    }
    // Each pass: one probe step of every node, then the event loop's periodicals.
    bool Probe(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(8)) {
        return PumpUntil(
            [&] {
                // The step comes before the condition, so that the condition sees what this very
                // pass did.
                manager.CheckStartStopBoards();
                return done();
            },
            timeout);
    }

    TempFolder folder;
    FakeUdevTree tree;
    TestRecordHost projector;
    CPortManager manager{folder / "no-panel"};
    AnnouncementLog log;
    std::unique_ptr<TestBoardManager> boards;
};

}  // namespace

TEST_F(PortNodeProbe, TriesTheRemoteReceiverFirstThenFindsTheTouchBoardAndOffersIt) {
    TouchBoardSimProcess sim({"--interval", "2"});
    CPortNode* node = AddNode({"sim", sim.PortPath(), ""});
    NodeSteps steps(node);

    ASSERT_TRUE(Probe([&] { return !log.offers.empty(); }));
    EXPECT_EQ(steps.seen, (std::vector<std::pair<SInt32, UInt16>>{{1, kBoardKindRemoteReceiver}, {2, kBoardKindTouch}}))
        << "the receiver's probe timed out, then the touch board's began";
    ASSERT_EQ(log.offers.size(), 1u);
    EXPECT_EQ(log.offers[0].kind, kBoardKindTouch);
    EXPECT_EQ(log.offers[0].portName, "sim");

    ASSERT_NE(dynamic_cast<CTouchBoard*>(node->GetBoard()), nullptr);
    EXPECT_EQ(node->GetStep(), kTouchStep) << "a taken board keeps its node at its step";
    EXPECT_EQ(node->GetProductSet(), 0u);
    EXPECT_FALSE(node->IsFailed());
    EXPECT_FALSE(node->IsTimedOut());
    EXPECT_EQ(node->GetState(), (SPortNodeState{kBoardReady, 2, 0, 0, 0}));
    EXPECT_FALSE(node->GetBoard()->IsChecking());

    ASSERT_EQ(boards->applied, 1) << "the first board found becomes the configured board";
    EXPECT_EQ(boards->configuration.GetFirstBoard()->GetPhysicalBoard(), node->GetBoard());

    // Once taken, further passes leave the node alone.
    const size_t changes = steps.seen.size();
    // The condition never holds, so this simply runs passes for 100 ms; the result is of no
    // interest, only that the counts below have not moved.
    Probe([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(steps.seen.size(), changes);
    EXPECT_EQ(log.offers.size(), 1u);
}

TEST_F(PortNodeProbe, FindsARemoteReceiverBehindItsUsbAdapter) {
    constexpr const char* kName = "usb-Veltramark_Remote_Receiver_2-if00-port0";
    tree.AddAdapter("1-1", "ttyUSB0", "1b79", "0011", FakeUdevTree::kReceiverProduct, kName);
    // The two halves share one name: the fake tree gives the port its USB identity, the
    // pseudo-terminal gives it something that opens. Nothing answers on it, so the receiver is
    // found without a reply.
    BarePty pty;
    CPortNode* node = AddNode({kName, pty.Path(), ""});

    ASSERT_TRUE(Probe([&] { return !log.offers.empty(); }));
    EXPECT_EQ(log.offers[0].kind, kBoardKindRemoteReceiver);
    EXPECT_NE(dynamic_cast<CRemoteReceiver*>(node->GetBoard()), nullptr);
    EXPECT_EQ(node->GetStep(), kReceiverStep);
    EXPECT_EQ(projector.automatic, std::vector<bool>{true}) << "a receiver asks for automatic projection";
}

TEST_F(PortNodeProbe, EndsIdleAndFailedWhenNothingAnswersUntilItsKindsAreRefilled) {
    BarePty pty;
    CPortNode* node = AddNode({"silent", pty.Path(), ""});
    NodeSteps steps(node);

    // The remote receiver, the touch, laser and Nimbo boards each wait out their time-out.
    ASSERT_TRUE(Probe([&] { return steps.seen.size() == 4 && node->GetStep() == CPortNode::kStepIdle; },
                      std::chrono::seconds(20)));
    EXPECT_EQ(steps.seen, (std::vector<std::pair<SInt32, UInt16>>{{kReceiverStep, kBoardKindRemoteReceiver},
                                                                  {kTouchStep, kBoardKindTouch},
                                                                  {kLaserStep, kBoardKindLaser},
                                                                  {kNimboStep, kBoardKindNimbo}}));
    // Both flags are set because each kind ran out of time; a board that cannot start sets only
    // the first.
    EXPECT_TRUE(node->IsFailed());
    EXPECT_TRUE(node->IsTimedOut());
    EXPECT_EQ(node->GetBoard(), nullptr);
    EXPECT_EQ(node->GetProductSet(), 0u);
    EXPECT_EQ(node->GetState(), (SPortNodeState{0, 0, 0, 0, 0}));
    EXPECT_TRUE(log.offers.empty());

    Probe([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(steps.seen.size(), 4u) << "an exhausted node is not probed again";

    // Only the touch board's bit is put back. The first pass clears the failure and enters the
    // receiver's step without building a board, and the second reaches the touch step and builds
    // one.
    node->AddProducts(BoardKinds::Of(kBoardKindTouch).mProbeBit);
    manager.CheckStartStopBoards();
    EXPECT_FALSE(node->IsFailed());
    EXPECT_FALSE(node->IsTimedOut());
    EXPECT_EQ(node->GetStep(), kReceiverStep);
    EXPECT_EQ(node->GetBoard(), nullptr) << "the receiver's bit is clear, so its step builds nothing";
    manager.CheckStartStopBoards();
    EXPECT_EQ(node->GetStep(), kTouchStep);
    ASSERT_NE(dynamic_cast<CTouchBoard*>(node->GetBoard()), nullptr);
    EXPECT_EQ(node->GetState(), (SPortNodeState{kBoardSearching, 2, 0, 0, 1}));
}

// A probe ends in its board's own pass, which comes after the manager's pass in the same turn of the event loop:
// the node asks for the next turn at once, so that its step does not wait for the loop's tick-long nap.
TEST_F(PortNodeProbe, AProbeThatRunsOutOfTimeAsksForTheNextPassAtOnce) {
    BarePty pty;
    CPortNode* node = AddNode({"silent", pty.Path(), ""});
    // Two passes at most are allowed for the first board to be built, and the loop stops as soon
    // as there is one.
    for (int step = 0; step < 2 && node->GetBoard() == nullptr; ++step) manager.CheckStartStopBoards();
    ASSERT_NE(node->GetBoard(), nullptr);
    int wakes = 0;
    SetMainThreadWaker([&] { ++wakes; });
    // PumpUntil is used instead of Probe so that nothing calls CheckStartStopBoards: the node must
    // still have its next step ahead of it when HasStepToTake is asked.
    const bool timedOut = PumpUntil([&] { return node->IsTimedOut(); });
    // Taken off before the assertion, which returns on failure: the waker refers to the local
    // counter and must not outlive it.
    SetMainThreadWaker(nullptr);
    ASSERT_TRUE(timedOut);
    EXPECT_TRUE(node->HasStepToTake());
    EXPECT_GE(wakes, 1);
}

TEST_F(PortNodeProbe, ABoardThatCannotStartMarksItsNodeFailedAndTheScanReplacesTheNode) {
    const std::string device = folder / "not-a-tty";
    fs::create_directory(device);  // listed, but no port opens on it
    CCarbonXSerialPort::SetExtraPortPaths({device});
    CPortNode* node = AddNode({device, device, ""});
    // A new node starts with every kind, so the set is emptied first to leave the touch board as
    // the only one to try. Of the two passes below, the first goes through the receiver's step
    // without a board and the second fails to start the touch board.
    node->ClearProductSet();
    node->AddProducts(BoardKinds::Of(kBoardKindTouch).mProbeBit);
    manager.CheckStartStopBoards();
    manager.CheckStartStopBoards();
    EXPECT_EQ(node->GetStep(), kTouchStep);
    EXPECT_TRUE(node->IsFailed());
    EXPECT_FALSE(node->IsTimedOut());
    ASSERT_NE(node->GetBoard(), nullptr) << "the node keeps the board until the port scan drops it";
    EXPECT_EQ(node->GetBoard()->GetBoardStatus(), kBoardPortLost);

    manager.CheckNodes();
    ASSERT_EQ(manager.GetNodes().size(), 1u) << "a lost port's node goes and the port, still listed, gets a new one";
    // The node is read from the manager again, because the old pointer belongs to the node just
    // dropped.
    EXPECT_EQ(manager.GetNodes()[0]->GetState(), (SPortNodeState{0, 0, 0, 0, 1}));
    EXPECT_EQ(manager.GetNodes()[0]->GetProductSet(), BoardKinds::AllProbeBits());
}

TEST_F(PortNodeProbe, StoppingAllNodesButOneEndsTheOtherProbesAndEmptiesEveryKindSet) {
    BarePty kept, stopped;
    CPortNode* first = AddNode({"kept", kept.Path(), ""});
    CPortNode* second = AddNode({"stopped", stopped.Path(), ""});
    manager.CheckStartStopBoards();
    ASSERT_NE(first->GetBoard(), nullptr);
    ASSERT_NE(second->GetBoard(), nullptr);

    manager.StopAllNodesExcept(first->GetBoard(), true);
    EXPECT_EQ(first->GetBoard()->GetBoardStatus(), kBoardSearching);
    ASSERT_NE(second->GetBoard(), nullptr);
    EXPECT_EQ(second->GetBoard()->GetBoardStatus(), kBoardStopped);
    EXPECT_TRUE(second->IsFailed());
    // The kept node loses its kinds too: its current probe goes on, but no other kind is left to
    // try after it.
    EXPECT_EQ(first->GetProductSet(), 0u);
    EXPECT_EQ(second->GetProductSet(), 0u);
}

namespace {

class RecordingPanelLink : public APanelPortLink {
public:
    bool SendBoardAvailable(std::string_view portName) override {
        // The name is copied into a string, because the view need not stay valid after the call.
        sent.emplace_back(portName);
        return true;
    }
    std::vector<std::string> sent;
};

}  // namespace

TEST(PortNodeDeletion, GivesOnlyAPortThePanelApplicationHandedOverBackToIt) {
    // Both cases go through the same steps and differ only in the handed-over mark, so that mark
    // alone explains the difference in what is sent.
    for (const bool handedOver : {false, true}) {
        BarePty pty;
        RecordingPanelLink link;
        // The board and the node are given the same port object, and deleting the node is the only
        // cleanup the test does.
        auto* port = new CCarbonXSerialPort({"Q2-panel", pty.Path(), ""});
        auto* board = new CRemoteReceiver(port);
        if (handedOver) board->SetHandedOver();
        ASSERT_TRUE(board->Start(false));
        auto* node = new CPortNode(port);
        node->ClearProductSet();
        node->SetBoard(board);
        node->SetPanelLink(&link);
        // The deletion is what notifies the panel application, so the link has to be alive here
        // and is read only afterwards.
        delete node;
        EXPECT_EQ(link.sent, handedOver ? std::vector<std::string>{"Q2-panel"} : std::vector<std::string>{})
            << (handedOver ? "handed over" : "found by a scan");
    }
}
