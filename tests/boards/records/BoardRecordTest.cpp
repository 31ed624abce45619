// Board records and the configuration with real boards: a remote receiver on
// a bare pseudo-terminal (its USB identity from a fake udev tree) and the
// simulator's touch board.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BoardKinds.h"
#include "BoardRequestMessages.h"
#include "CBoardHost.h"
#include "CRemoteReceiver.h"
#include "CTouchBoard.h"
#include "DiscoveryFixtures.h"
#include "LException.h"
#include "TouchBoardSimProcess.h"

namespace {

// The port name joins the fake udev entry and the serial port below: both use it, so that the
// board's USB identity can be looked up from its port.
constexpr const char* kReceiverName = "usb-Veltramark_Remote_Receiver_9-if00-port0";
const CBoardMetrics kReceiverMetrics(8000, 8000, 50.0, 50.0, 0.16, false);

// Packs a small number into the untyped message parameter. It is a value and must not be
// dereferenced.
void* Number(int value) { return reinterpret_cast<void*>(std::intptr_t(value)); }

// Registers itself as the board host for its lifetime and leaves none behind, so two of them must
// not overlap. Beeps are counted instead of sounded.
class BeepCounter : public CBoardHost {
public:
    BeepCounter() { SetBoardHost(this); }
    ~BeepCounter() override { SetBoardHost(nullptr); }
    void SysBeep(SInt16) override { ++beeps; }
    int beeps = 0;
};

// A remote receiver on a port of the receiver's name.
class Receiver {
public:
    Receiver() { tree.AddAdapter("1-1", "ttyUSB0", "1b79", "0011", FakeUdevTree::kReceiverProduct, kReceiverName); }
    // Stops the board while its port and terminal still exist. The pointer may be empty, since one
    // test destroys the board itself.
    ~Receiver() {
        if (board) board->Stop();
    }
    // The board becomes ready only through work done while the test pumps, so Start alone is not
    // enough.
    void MakeReady() {
        ASSERT_TRUE(board->Start(false));
        ASSERT_TRUE(PumpUntil([&] { return board->Ready(); }));
    }

    // The order of these members matters. The port needs the terminal's path and the board keeps a
    // pointer to the port, so they are made in this order and destroyed in reverse.
    FakeUdevTree tree;
    BarePty pty;
    CCarbonXSerialPort port{CCarbonSerialPort_portNameT{kReceiverName, pty.Path(), ""}};
    std::unique_ptr<CRemoteReceiver> board = std::make_unique<CRemoteReceiver>(&port);
};

// A record of the receiver's port with the given geometry.
std::unique_ptr<CVirtualBoard> RecordFor(CPort& port, const CBoardMetrics& metrics) {
    // The record gets a copy of the port's description and holds no board yet, which is the state
    // of a record waiting for its board.
    auto record = std::make_unique<CVirtualBoard>();
    record->GetPortDescriptor().CopyPort(&port);
    record->SetBoardMetrics(metrics);
    return record;
}

}  // namespace

// The second argument of BoardMatch asks for the geometry to be compared as well. The checks go
// from a board that has not started to a ready one, and adopting comes last because it changes
// every later answer.
TEST(BoardRecord, MatchesABoardByPortNameAndAReadyBoardAlsoByGeometry) {
    Receiver receiver;
    auto sameGeometry = RecordFor(receiver.port, kReceiverMetrics);
    auto otherGeometry = RecordFor(receiver.port, CBoardMetrics(16000, 12000, 63.0, 45.0, 0.16, false));
    CCarbonXSerialPort otherPort({"ttyUSB7", "/dev/ttyUSB7", ""});
    auto otherName = RecordFor(otherPort, kReceiverMetrics);

    EXPECT_TRUE(otherGeometry->BoardMatch(receiver.board.get(), true)) << "a board not yet ready matches by name";
    receiver.MakeReady();
    EXPECT_TRUE(sameGeometry->BoardMatch(receiver.board.get(), true));
    EXPECT_FALSE(otherGeometry->BoardMatch(receiver.board.get(), true));
    // The same pair matches once geometry is left out, so the refusal above was due to the metrics
    // and not to the name.
    EXPECT_TRUE(otherGeometry->BoardMatch(receiver.board.get(), false));
    EXPECT_FALSE(otherName->BoardMatch(receiver.board.get(), false));
    EXPECT_FALSE(sameGeometry->BoardMatch(nullptr, false));

    EXPECT_TRUE(sameGeometry->PortMatch(&receiver.port));
    // Differs from the receiver's name only in the capitals USB.
    CCarbonXSerialPort otherCase({"USB-Veltramark_Remote_Receiver_9-if00-port0", "", ""});
    EXPECT_FALSE(sameGeometry->PortMatch(&otherCase)) << "names compare with exact case";

    sameGeometry->AdoptBoard(receiver.board.get());
    EXPECT_FALSE(sameGeometry->BoardMatch(receiver.board.get(), false)) << "a record that holds a board takes no other";
}

TEST(BoardRecord, AdoptingARunningBoardResetsItAndReportsTheRecordWorking) {
    TouchBoardSimProcess sim({"--interval", "2"});
    CCarbonXSerialPort port({"sim", sim.PortPath(), ""});
    CTouchBoard board(&port);
    ASSERT_TRUE(board.Start(false));
    ASSERT_TRUE(PumpUntil([&] { return board.Ready(); }));
    // Reads the simulator's output past the start-up commands, so that a reset found later cannot
    // be one from before this point.
    sim.ReadUntil("rx GP5");

    // The offsets 120 and 40 belong to the record, and adopting has to pass them on to the board.
    CVirtualBoard record(nullptr, 120, 40);
    AnnouncementLog log;
    record.AddListener(&log);
    record.AdoptBoard(&board);
    // Status 2 reports the record as working, and it must be announced exactly once. A later test
    // sees 3 for a removed board.
    EXPECT_EQ(log.statuses, std::vector<int>{2});
    EXPECT_EQ(record.GetBoardIdentifier().GetKind(), kBoardKindTouch);
    EXPECT_EQ(board.GetOffsetX(), 120);
    EXPECT_EQ(board.GetOffsetY(), 40);
    std::vector<std::string> lines;
    // Each round takes all lines the simulator has ready, giving up after 2 ms without one, and
    // then lets the pump run so that the board can send more.
    const bool reset = PumpUntil([&] {
        while (auto line = sim.ReadLine(std::chrono::milliseconds(2))) lines.push_back(*line);
        return std::find(lines.begin(), lines.end(), "rx R") != lines.end();
    });
    EXPECT_TRUE(reset) << "a board that was running is reset";

    // The record's destruction stops the board, which stays with its owner.
    record.RemoveListener(&log);
    {
        CVirtualBoard leaving(nullptr);
        leaving.AdoptBoard(&board);
    }
    // The board is a local of this test and still usable here, so the record's destructor has only
    // stopped it and not deleted it.
    EXPECT_EQ(board.GetBoardStatus(), kBoardStopped);
    board.RemoveListener(&record);
}

TEST(BoardRecord, RelaysTheBoardsMessagesAndCarriesOutThoseMeantForIt) {
    BeepCounter host;
    TestRecordHost projector;
    Receiver receiver;
    receiver.MakeReady();
    auto record = RecordFor(receiver.port, kReceiverMetrics);
    record->AdoptBoard(receiver.board.get());
    AnnouncementLog log;
    record->AddListener(&log);

    const std::vector<MessageT> relayed = {2000, 2001, 2002, 2003, 2004, 2005, 2009, 2010, 2100, 2101, 2807,
                                           2808, 2809, 2810, 2811, 2812, 2813, 2814, 2821, 1504, 1541, 1548};
    // The log is emptied for every message, so each must be passed on exactly once and bring no
    // other with it.
    for (MessageT message : relayed) {
        log.messages.clear();
        receiver.board->BroadcastMessage(message, Number(2));
        EXPECT_EQ(log.messages, std::vector<MessageT>{message}) << message;
    }
    log.messages.clear();
    // Samples take a direct way to the sink and skip the message path, which is why they are
    // counted apart from the messages.
    record->SetLiveInkSink(&log);
    receiver.board->HandleTouch(CPenPosition());
    EXPECT_EQ(log.pens, 1) << "a sample goes to the record's sink";
    EXPECT_TRUE(log.messages.empty()) << "and is not relayed as a message";
    // These must stop at the record: its own listeners do not hear of them.
    for (MessageT message : {MessageT(2006), MessageT(2802), MessageT(2815), MessageT(2800), MessageT(1542)}) {
        log.messages.clear();
        receiver.board->BroadcastMessage(message, receiver.board.get());
        EXPECT_TRUE(log.messages.empty()) << message;
    }

    receiver.board->BroadcastMessage(msg_BoardSound, Number(15));
    receiver.board->BroadcastMessage(msg_BoardErrorSound, Number(3));
    // The record turns each of the two messages into a sound request to its board, and the board
    // beeps through the host.
    EXPECT_EQ(host.beeps, 2) << "sound requests go to the board";

    EXPECT_EQ(projector.dashboardToggles, 1) << "the dashboard button of the list above toggled the dashboard";
    // The count stays at 1 from here on, although the same message toggled the dashboard while it
    // was relayed above.
    projector.annotating = true;
    receiver.board->BroadcastMessage(msg_ToggleDashboardButton);
    EXPECT_EQ(projector.dashboardToggles, 1) << "not while the projector annotates";
}

// A board has one sink for its samples, and each adoption takes it over from the record before.
TEST(BoardRecord, TheRecordThatAdoptedABoardLastTakesItsSamplesUntilItGoes) {
    BeepCounter host;
    Receiver receiver;
    auto first = RecordFor(receiver.port, kReceiverMetrics);
    auto second = RecordFor(receiver.port, kReceiverMetrics);
    first->AdoptBoard(receiver.board.get());
    EXPECT_EQ(receiver.board->GetLiveInkSink(), first.get());
    second->AdoptBoard(receiver.board.get());
    // The first record is no longer the sink, so its destructor must not clear the entry. When the
    // second goes, it has to, or the board would keep a pointer to a destroyed record.
    first.reset();
    EXPECT_EQ(receiver.board->GetLiveInkSink(), second.get()) << "the record that goes leaves the later one's sink";
    second.reset();
    EXPECT_EQ(receiver.board->GetLiveInkSink(), nullptr);
}

TEST(BoardRecord, ForgetsABoardThatGoesAwayAndReportsItRemoved) {
    BeepCounter host;
    Receiver receiver;
    receiver.MakeReady();
    auto record = RecordFor(receiver.port, kReceiverMetrics);
    record->AdoptBoard(receiver.board.get());
    EXPECT_TRUE(record->NeedsAutomaticProjection());
    // Listening starts after the adoption, so the working status is not in the log and the one
    // entry expected below can only come from the board's removal.
    AnnouncementLog log;
    record->AddListener(&log);

    receiver.board->Stop();
    // The board is destroyed while the record still holds it. The record must drop its pointer on
    // hearing of this, since the calls below would otherwise reach freed memory.
    receiver.board.reset();
    EXPECT_EQ(record->GetPhysicalBoard(), nullptr);
    EXPECT_EQ(log.statuses, std::vector<int>{3});
    EXPECT_FALSE(record->NeedsAutomaticProjection());
    record->BoardSound(1);
    record->BoardMessage(msg_BluePen, nullptr);
    EXPECT_EQ(host.beeps, 0) << "requests for a record without a board are dropped";
}

TEST(BoardConfiguration, ProbesANewPortForEveryKindOnlyWhileARecordWaitsForIt) {
    TempFolder folder;
    CPortManager manager(folder / "no-panel");
    Receiver receiver;
    CCarbonXSerialPort otherPort({"ttyUSB7", "/dev/ttyUSB7", ""});
    struct Case {
        const char* what;
        bool withRecord;
        bool recordHoldsBoard;
        CPort* recordPort;
        UInt32 kinds;
    };
    // Only a record that names this very port and still lacks a board makes probing worthwhile. It
    // then asks for all kinds, not just for the kind it had stored.
    const Case cases[] = {
        {"no record", false, false, nullptr, 0},
        {"a waiting record of this port", true, false, &receiver.port, BoardKinds::AllProbeBits()},
        {"a waiting record of another port", true, false, &otherPort, 0},
        {"the record of this port holds its board", true, true, &receiver.port, 0},
    };
    for (const Case& c : cases) {
        CBoardConfiguration configuration;
        if (c.withRecord) {
            auto record = RecordFor(*c.recordPort, kReceiverMetrics);
            if (c.recordHoldsBoard) record->AdoptBoard(receiver.board.get());
            // The configuration takes over the record and deletes it at the end of the round, so a
            // board adopted in one case is let go before the next.
            configuration.AddBoard(record.release());
        }
        CPortNode node(new CCarbonXSerialPort(receiver.port.GetCarbonPortName()));
        // Empties the set first, so that whatever is in it afterwards was put there by
        // CheckNewPortNode.
        node.ClearProductSet();
        configuration.CheckNewPortNode(&node);
        EXPECT_EQ(node.GetProductSet(), c.kinds) << c.what;
    }
}

TEST(BoardConfiguration, MakesTheFirstOfferedBoardTheConfiguredOne) {
    TempFolder folder;
    CPortManager manager(folder / "no-panel");
    // Set to true beforehand, so that the false expected below is an effect of taking the board.
    manager.SetMerrowindRunningFlag(true);
    TestRecordHost projector;
    Receiver receiver;
    receiver.MakeReady();
    {
        TestBoardManager boards;
        EXPECT_TRUE(manager.DoesAnybodyWantThisBoard(receiver.board.get()));
        ASSERT_EQ(boards.applied, 1);
        EXPECT_EQ(boards.configuration.GetFirstBoard()->GetPhysicalBoard(), receiver.board.get());
        EXPECT_EQ(boards.configuration.GetFirstBoard()->GetPortDescriptor().GetName().GetString(), kReceiverName);
        EXPECT_FALSE(manager.IsMerrowindRunning()) << "the application now works with a board on its own ports";
        EXPECT_EQ(projector.automatic, std::vector<bool>{true});
    }

    // Without a board manager nothing can apply the board: it is not taken.
    CBoardConfiguration orphan;
    // The message carries the address of this pointer, not the board, so a listener could change
    // it. It must still point at the board after the error, as a sign that nobody took it.
    CPhysicalBoard* offered = receiver.board.get();
    try {
        orphan.ListenToMessage(msg_OfferBoard, &offered);
        ADD_FAILURE() << "no error";
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), err_NilPointer);
    }
    EXPECT_EQ(offered, receiver.board.get());
    EXPECT_TRUE(orphan.GetBoards().empty());
}

// An adapter that comes back under another device node keeps its by-id name,
// so the record of its port knows the port again.
TEST(BoardRecord, KnowsItsPortAgainWhenTheAdapterComesBackUnderAnotherDeviceNode) {
    constexpr const char* kById = "usb-Board_Adapter_A1-if00-port0";
    auto portNow = [] {
        // GetPorts hands over ports allocated for the caller, so the single one expected goes into
        // a unique_ptr.
        std::vector<CPort*> ports;
        CCarbonXSerialPortAllocator().GetPorts(ports);
        EXPECT_EQ(ports.size(), 1u);
        return std::unique_ptr<CPort>(ports.empty() ? nullptr : ports[0]);
    };
    std::unique_ptr<CVirtualBoard> record;
    {
        // The first tree lives only in this block, so the adapter is gone before the second tree
        // presents it again.
        FakeUdevTree before;
        before.AddAdapter("1-1", "ttyUSB0", "1b79", "0017", "Board Adapter", kById);
        auto port = portNow();
        ASSERT_TRUE(port);
        record = RecordFor(*port, kReceiverMetrics);
    }
    FakeUdevTree after;
    // USB position and device node have both changed, from 1-1 and ttyUSB0 to 1-4 and ttyUSB3.
    // Only the by-id name is the same.
    after.AddAdapter("1-4", "ttyUSB3", "1b79", "0017", "Board Adapter", kById);
    auto port = portNow();
    ASSERT_TRUE(port);
    // The port is opened through its by-id path, which stays valid when the node's number changes.
    EXPECT_EQ(port->GetCarbonPortName().second, std::string("/dev/serial/by-id/") + kById);
    EXPECT_TRUE(record->PortMatch(port.get()));

    CBoardConfiguration configuration;
    configuration.AddBoard(record.release());
    CPortNode node(port.release());
    node.ClearProductSet();
    configuration.CheckNewPortNode(&node);
    // A full product set shows that the match by name also works through the configuration, as it
    // does when a new port turns up.
    EXPECT_EQ(node.GetProductSet(), BoardKinds::AllProbeBits()) << "the waiting record has its port probed";
}
