// The port manager's scan over the ports a setting names (the simulator's
// pseudo-terminals behind links in a test folder) and a fake udev tree, with
// the board configuration taking what it offers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "CPort.h"
#include "CTouchBoard.h"
#include "DiscoveryFixtures.h"
#include "Ticks.h"
#include "TouchBoardSimProcess.h"

using namespace std::chrono_literals;

namespace {

// Runs a real port manager against ports the test controls. A test usually names its ports, calls
// Build, and then either calls CheckNodes or SpendTime itself or lets PumpUntil turn the event
// loop until the scan and the probes have done their work. What happened is read from the nodes,
// the log and the board configuration.
class PortManagerScan : public ::testing::Test {
protected:
    // The configuration goes first, then the manager, while the log that listens to it still
    // exists. Left to the order of declaration, the log would be destroyed before the manager.
    ~PortManagerScan() override {
        boards.reset();
        manager.reset();
    }

    void Build(const std::string& panelFifo = "") {
        manager = std::make_unique<CPortManager>(panelFifo.empty() ? folder / "no-panel" : panelFifo);
        manager->AddListener(&log);  // before the configuration, to see offers before they are taken
        boards = std::make_unique<TestBoardManager>();
        // Idling starts last, so that no scan can announce anything before the log and the
        // configuration are listening.
        manager->StartIdling();
    }
    // The caller owns the simulator process, and resetting the pointer is how a test unplugs the
    // board. The same link can be plugged again later.
    std::unique_ptr<TouchBoardSimProcess> Plug(const std::string& link) {
        return std::make_unique<TouchBoardSimProcess>(std::vector<std::string>{"--link", link, "--interval", "2"});
    }
    // A plain file stands for a port that exists but is never probed.
    std::string PortFile(const std::string& name) {
        // The temporary stream closes at the end of this statement, so the file is already there
        // when its path is returned.
        std::ofstream(folder / name) << "";
        return folder / name;
    }
    // Keeps the manager's own order, so that comparing the result checks the order of the nodes as
    // well as their names.
    std::vector<std::string> NodeNames() {
        std::vector<std::string> names;
        for (CPortNode* node : manager->GetNodes()) names.push_back(node->GetPort()->GetPortName().GetString());
        return names;
    }

    TempFolder folder;
    FakeUdevTree tree;
    TestRecordHost projector;
    std::unique_ptr<CPortManager> manager;
    AnnouncementLog log;
    std::unique_ptr<TestBoardManager> boards;
};

}  // namespace

TEST_F(PortManagerScan, FindsProbesIdentifiesAndOffersABoardOnAPortTheSettingNames) {
    const std::string link = folder / "board-A";
    CCarbonXSerialPort::SetExtraPortPaths({link, PortFile("spare")});
    auto sim = Plug(link);
    Build();
    // With the panel application taken as running, new nodes get no kinds to probe. That lets the
    // test hand out the kinds itself below: 15, the four lowest bits, for the simulator's port and
    // none for the plain file.
    manager->SetMerrowindRunningFlag(true);
    manager->CheckNodes();
    manager->SetMerrowindRunningFlag(false);
    ASSERT_EQ(NodeNames(), (std::vector<std::string>{link, folder / "spare"}));
    for (CPortNode* node : manager->GetNodes()) node->AddProducts(node->GetPort()->GetPortName() == link ? 15 : 0);

    // The remote receiver is tried first and has to time out before the touch board's turn comes,
    // so the wait is generous.
    ASSERT_TRUE(PumpUntil([&] { return boards->applied == 1; }, 10s));
    ASSERT_EQ(log.offers.size(), 1u);
    EXPECT_EQ(log.offers[0].kind, kBoardKindTouch);
    EXPECT_EQ(log.offers[0].portName, link) << "a port the setting names goes by its path";

    CVirtualBoard* record = boards->configuration.GetFirstBoard();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetPortDescriptor().GetName().GetString(), link);
    EXPECT_EQ(record->GetBoardIdentifier().GetKind(), kBoardKindTouch);
    ASSERT_NE(record->GetPhysicalBoard(), nullptr);
    EXPECT_TRUE(record->GetPhysicalBoard()->Ready());
    EXPECT_TRUE(boards->configuration.HaveActiveBoard());
    EXPECT_EQ(NodeNames(), std::vector<std::string>{link}) << "applying a board drops the other nodes";

    // A port that turns up while a board is active is not probed.
    CCarbonXSerialPort::SetExtraPortPaths({link, PortFile("late")});
    ASSERT_TRUE(PumpUntil([&] { return manager->GetNodes().size() == 2; }, 5s));
    EXPECT_EQ(manager->FindNode(record->GetPhysicalBoard())->GetPort()->GetPortName().GetString(), link);
    // Nodes are sorted by name and "board-A" comes before "late", so index 1 is the new port. Its
    // empty set shows that it was given nothing to probe.
    EXPECT_EQ(manager->GetNodes()[1]->GetProductSet(), 0u);
}

TEST_F(PortManagerScan, FindsABoardThatIsUnpluggedAndPluggedBackAndItsRecordAdoptsIt) {
    const std::string link = folder / "board-B";
    CCarbonXSerialPort::SetExtraPortPaths({link});
    auto sim = Plug(link);
    Build();
    ASSERT_TRUE(PumpUntil([&] { return boards->applied == 1; }, 10s));
    CVirtualBoard* record = boards->configuration.GetFirstBoard();
    // The reset that adoption queued runs out before the board goes.
    ASSERT_TRUE(PumpUntil([&] { return !record->GetPhysicalBoard()->CommandsPending(); }));
    // Attached only after the first adoption, so the statuses hold just the removal, 3, and later
    // the return, 2.
    AnnouncementLog recordLog;
    record->AddListener(&recordLog);
    record->SetLiveInkSink(&recordLog);

    sim.reset();  // unplugged: the pseudo-terminal and its link are gone
    ASSERT_TRUE(PumpUntil([&] { return record->GetPhysicalBoard() == nullptr; }, 6s));
    EXPECT_TRUE(manager->GetNodes().empty());
    EXPECT_EQ(recordLog.statuses, std::vector<int>{3}) << "the record reports its board removed";

    sim = Plug(link);  // plugged back
    // The pointer is tested before Ready because the record has no physical board until it adopts
    // one again.
    ASSERT_TRUE(PumpUntil([&] { return record->GetPhysicalBoard() && record->GetPhysicalBoard()->Ready(); }, 12s));
    EXPECT_EQ(boards->applied, 1) << "the record adopts its board again; nothing is applied anew";
    EXPECT_EQ(boards->configuration.GetFirstBoard(), record);
    EXPECT_EQ(recordLog.statuses, (std::vector<int>{3, 2}));
    // Still the single write and, below, the single projection setting from the first time:
    // plugging back repeats neither.
    EXPECT_EQ(boards->shmWrites, 1);
    EXPECT_EQ(projector.automatic, std::vector<bool>{false});

    // The adopted board's samples reach the record's sink.
    sim->Send("stroke 4000,4000 5000,5000");
    EXPECT_TRUE(PumpUntil([&] { return recordLog.pens > 0; }));
    // The log is a local and goes at the end of the test, while the record lives on until the
    // fixture is torn down, so the sink has to be taken off first.
    record->SetLiveInkSink(nullptr);
}

// A record written by the program on its first platform names its port the
// way that platform did ("usbserial-FT1234"); no port here has such a name.
// The record waits, and once every board found was refused and none is
// active, the first board found replaces it.
TEST_F(PortManagerScan, ARecordWithAPortNameNoPortHasHereGivesWayToTheBoardFound) {
    const std::string link = folder / "board-C";
    CCarbonXSerialPort::SetExtraPortPaths({link});
    auto sim = Plug(link);
    Build();
    CCarbonXSerialPort oldPort({"usbserial-FT1234", "/dev/cu.usbserial-FT1234", ""});
    auto* oldRecord = new CVirtualBoard();
    oldRecord->GetPortDescriptor().CopyPort(&oldPort);
    boards->configuration.AddBoard(oldRecord);

    // The node list is checked for being empty before its first entry is read, since the predicate
    // also runs before the first scan has made a node.
    ASSERT_TRUE(PumpUntil(
        [&] { return log.offers.size() == 1 && !manager->GetNodes().empty() && manager->GetNodes()[0]->IsFailed(); },
        10s));
    EXPECT_EQ(boards->applied, 0) << "the board matches no record while the previous board is awaited";
    // Failed without having timed out is what tells a refused board from a silent port, where both
    // are set.
    EXPECT_FALSE(manager->GetNodes()[0]->IsTimedOut());
    EXPECT_FALSE(manager->GetNodes()[0]->GetBoard()->IsChecking()) << "a refused board leaves checking mode";

    ASSERT_TRUE(PumpUntil([&] { return boards->applied == 1; }, 5s));
    EXPECT_EQ(log.offers.size(), 2u) << "the next scan offers the refused board again";
    EXPECT_FALSE(manager->GetPreviousflag());
    // One record, not two: the new board takes the old record's place instead of joining it.
    ASSERT_EQ(boards->configuration.GetBoards().size(), 1u);
    EXPECT_EQ(boards->configuration.GetFirstBoard()->GetPortDescriptor().GetName().GetString(), link);
}

TEST_F(PortManagerScan, ListsTheRemoteReceiverOnlyWhileADigitizerIsAttached) {
    constexpr const char* kName = "usb-Veltramark_Remote_Receiver_3-if00-port0";
    tree.AddAdapter("1-1", "ttyUSB0", "1b79", "0011", FakeUdevTree::kReceiverProduct, kName);
    Build();
    manager->SetMerrowindRunningFlag(true);  // nodes stay unprobed
    manager->CheckNodes();
    // The adapter is plugged in, yet without a digitizer its port is left out. The same scan
    // repeated below, with only the digitizer added, lists it.
    EXPECT_TRUE(manager->GetNodes().empty());

    tree.PlugDigitizer();
    manager->CheckNodes();
    EXPECT_EQ(NodeNames(), std::vector<std::string>{kName});
}

TEST_F(PortManagerScan, OrdersNodesByPortNameByteByByteAndDropsThoseOfVanishedPorts) {
    CCarbonXSerialPort::SetExtraPortPaths({PortFile("board"), PortFile("Zed"), PortFile("Board")});
    Build();
    manager->SetMerrowindRunningFlag(true);
    manager->CheckNodes();
    // The folder part is the same for all three, so the first letters decide: B is 0x42, Z is 0x5A
    // and b is 0x62. An order that ignored case would put Zed last.
    EXPECT_EQ(NodeNames(), (std::vector<std::string>{folder / "Board", folder / "Zed", folder / "board"}));

    // The setting still names Zed; only the file is gone. A named port must also exist to keep its
    // node.
    fs::remove(folder / "Zed");
    manager->CheckNodes();
    EXPECT_EQ(NodeNames(), (std::vector<std::string>{folder / "Board", folder / "board"}));

    CCarbonXSerialPort::SetExtraPortPaths({});
    manager->CheckNodes();
    EXPECT_TRUE(manager->GetNodes().empty()) << "with no serial ports every node goes";
    // Three creations over all the scans: Board and board kept their nodes through the second scan
    // instead of getting new ones.
    EXPECT_EQ(log.Count(msg_PortNodeCreated), 3);
}

TEST_F(PortManagerScan, TakesAFifoWithAReaderAsThePanelApplicationRunningAndProbesNothingThen) {
    const std::string fifo = folder / "Merrowind";
    EXPECT_FALSE(CPortManager::ProbePanelApplication(fifo)) << "no FIFO";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(CPortManager::ProbePanelApplication(fifo)) << "nobody reading it";
    EXPECT_FALSE(CPortManager::ProbePanelApplication(PortFile("plain"))) << "not a FIFO";
    // O_NONBLOCK lets the read end open at once; a blocking open would wait for a writer and hang
    // the test.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(CPortManager::ProbePanelApplication(fifo));

    CCarbonXSerialPort::SetExtraPortPaths({PortFile("port")});
    Build(fifo);
    // The reader is open while the manager is built and closed right after, so the flag checked
    // next can only come from a look taken during Build.
    close(reader);
    EXPECT_TRUE(manager->IsMerrowindRunning());
    manager->CheckNodes();
    ASSERT_EQ(manager->GetNodes().size(), 1u);
    EXPECT_EQ(manager->GetNodes()[0]->GetProductSet(), 0u);
}

TEST_F(PortManagerScan, RescansEvery120TicksAndAtOnceAfterWakeOrADroppedNode) {
    // The clock moves only through AdvanceTicks, so each scan below can be put down to the
    // interval, the wake or the dropped node.
    FakeClock clock(5000);
    CCarbonXSerialPort::SetExtraPortPaths({PortFile("one")});
    Build();
    manager->SetMerrowindRunningFlag(true);
    const EventRecord event{};
    manager->SpendTime(event);
    EXPECT_EQ(manager->GetNodes().size(), 1u) << "the first idle call scans";

    CCarbonXSerialPort::SetExtraPortPaths({folder / "one", PortFile("two")});
    // One tick short of the interval, so the new port must stay unseen; the single tick added
    // below makes 120 and the scan falls due.
    clock.AdvanceTicks(119);
    manager->SpendTime(event);
    EXPECT_EQ(manager->GetNodes().size(), 1u);
    clock.AdvanceTicks(1);
    manager->SpendTime(event);
    EXPECT_EQ(manager->GetNodes().size(), 2u);

    manager->SystemWillSleep();
    EXPECT_TRUE(manager->GetNodes().empty());
    EXPECT_FALSE(manager->IsIdling());
    manager->SystemDidWakeUp();
    EXPECT_TRUE(manager->IsIdling());
    // No tick has passed since the last scan, so the interval cannot be what brings the two nodes
    // back.
    manager->SpendTime(event);
    EXPECT_EQ(manager->GetNodes().size(), 2u) << "the first idle call after wake rescans";

    CCarbonXSerialPort::SetExtraPortPaths({folder / "one", folder / "two", PortFile("three")});
    // Null names no node, but the call still makes the next idle pass scan. The clock has not
    // moved here either.
    manager->KillNode_CalOnly(nullptr, false);
    manager->SpendTime(event);
    EXPECT_EQ(manager->GetNodes().size(), 3u) << "dropping a node, even none, rescans at the next idle call";
}
