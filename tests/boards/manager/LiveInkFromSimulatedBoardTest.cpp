// The whole road of a pen sample: a simulator plays a touch, laser or Nimbo
// board on a pseudo-terminal, the port manager finds and probes it, the
// configuration hands it to the manager, and the board's samples become live ink.
#include <gtest/gtest.h>

#include "CLaserBoard.h"
#include "CNimboBoard.h"
#include "ManagerFixtures.h"
#include "TouchBoardSimProcess.h"

using namespace std::chrono_literals;

namespace {

// Counts the samples the configured board hands on.
class SampleCounter : public LListener {
public:
    void ListenToMessage(MessageT message, void*) override {
        if (message == msg_PenPosition) ++samples;
    }
    int samples = 0;
};

// The port list's extra path for as long as it lives.
struct ExtraPortPath {
    explicit ExtraPortPath(const std::string& path) { CCarbonXSerialPort::SetExtraPortPaths({path}); }
    ~ExtraPortPath() { CCarbonXSerialPort::SetExtraPortPaths({}); }
};

// A simulated board on an extra port, found by the port manager and applied
// by the board manager; the simulator pauses intervalMs after each sample.
struct SimulatedBoardRig {
    explicit SimulatedBoardRig(int intervalMs)
        : SimulatedBoardRig(TOUCHBOARD_SIM_PATH, {"--interval", std::to_string(intervalMs)}) {}
    SimulatedBoardRig(const std::string& simulator, std::vector<std::string> options)
        : link(folder / "board"),
          extraPort(link),
          sim(simulator, WithLink(std::move(options), link)),
          manager(folder / "no-panel"),
          board(folder.Path().string()) {
        board.SetServices({&app, &projector, &settings, nullptr});
        board.AddListener(&log);
        manager.StartIdling();
        board.StartIdling();
    }
    static std::vector<std::string> WithLink(std::vector<std::string> options, const std::string& link) {
        options.insert(options.end(), {"--link", link});
        return options;
    }
    CPhysicalBoard* Physical() {
        CVirtualBoard* record = board.GetBoardConfiguration().GetFirstBoard();
        return record ? record->GetPhysicalBoard() : nullptr;
    }
    bool BoardReady() {
        CVirtualBoard* record = board.GetBoardConfiguration().GetFirstBoard();
        return record && record->GetPhysicalBoard() && record->GetPhysicalBoard()->Ready() && board.Ready();
    }
    bool StrokeEnded() {
        const auto& pens = board.GetLivePage().GetPens();
        return !pens.empty() && !pens.back().mPenDown;
    }

    TempFolder folder;
    FakeUdevTree tree;
    const std::string link;
    ExtraPortPath extraPort;
    SimulatorProcess sim;
    RecordingApplication app;
    RecordingProjector projector;
    RecordingSettings settings;
    CPortManager manager;
    CWhiteboard board;
    ManagerLog log;
};

}  // namespace

TEST(WhiteboardLiveInk, SamplesFromASimulatedBoardBecomeLiveInkInOrder) {
    SimulatedBoardRig rig(2);
    auto& board = rig.board;
    ASSERT_TRUE(PumpUntil([&] { return rig.BoardReady(); }, 10s))
        << "the board on the pseudo-terminal is found and applied";
    EXPECT_EQ(rig.settings.saves, 1);
    EXPECT_EQ(rig.app.statuses.back(), 2);
    SampleCounter handedOn;
    rig.Physical()->AddListener(&handedOn);

    rig.sim.Send("stroke 2000,2000 6000,3000 9000,9000 12000,4000");
    ASSERT_TRUE(PumpUntil([&] { return rig.StrokeEnded(); }, 8s))
        << "the stroke reaches the live page and ends with the pen lifted";
    PumpFor(100ms);  // what the board sends after the pen lifted comes meanwhile, for the counts below

    const auto& pens = board.GetLivePage().GetPens();
    ASSERT_GE(pens.size(), 4u) << "the turning points survive the merging of collinear samples";
    EXPECT_TRUE(pens.front().mPenDown);
    for (size_t i = 1; i < pens.size(); ++i) {
        EXPECT_GE(pens[i].mX, pens[i - 1].mX) << "sample " << i << " out of order";
        EXPECT_GE(pens[i].mTicks, pens[i - 1].mTicks);
    }
    // Board y points down: the raw path's highest point (y 9000) is the smallest board y.
    const auto highest = std::min_element(pens.begin(), pens.end(), [](auto& a, auto& b) { return a.mY < b.mY; });
    EXPECT_GT(highest->mX, pens.front().mX);
    EXPECT_LT(highest->mX, pens.back().mX);

    const auto& arriving = rig.log.inkArrivingAt;
    EXPECT_EQ(handedOn.samples, int(arriving.size())) << "every sample the board hands on is announced once";
    EXPECT_GE(int(arriving.size()), int(pens.size()));
    EXPECT_TRUE(std::is_sorted(arriving.begin(), arriving.end()));
}

// A board that samples as fast as its line runs, drawing the moment it has
// been identified: only the samples that come while the start-up LED and sound
// commands run are dropped, the stroke itself reaches the live page.
TEST(WhiteboardLiveInk, AStrokeAtTheLinesFullSpeedRightAfterIdentificationReachesTheLivePage) {
    SimulatedBoardRig rig(0);
    ASSERT_TRUE(PumpUntil([&] { return rig.BoardReady(); }, 10s));
    rig.sim.Send("stroke 2000,2000 14000,2000");
    ASSERT_TRUE(PumpUntil([&] { return rig.StrokeEnded(); }, 8s)) << "nothing of the stroke reached the live page";
    const auto& pens = rig.board.GetLivePage().GetPens();
    ASSERT_GE(pens.size(), 2u);
    EXPECT_TRUE(pens.front().mPenDown);
    EXPECT_GE(pens.back().mX - pens.front().mX, 10000) << "most of the 12000 units long stroke is drawn";
}

// The probe goes on past the touch board: a laser board answers its own
// protocol, is applied, started, and its coloured ink reaches the live page.
TEST(WhiteboardLiveInk, ALaserBoardIsFoundPastTheTouchBoardAndDraws) {
    SimulatedBoardRig rig(LASERBOARD_SIM_PATH, {});
    ASSERT_TRUE(PumpUntil([&] { return rig.BoardReady(); }, 15s)) << "the laser board is found and applied";
    EXPECT_NE(dynamic_cast<CLaserBoard*>(rig.Physical()), nullptr);
    rig.sim.Send("wait 98");  // the recording runs once the board is applied
    rig.sim.Send("colour blue");
    rig.sim.Send("stroke 1100,1200 1600,1200 1600,1700");
    const bool ended = PumpUntil([&] { return rig.StrokeEnded(); }, 8s);
    std::vector<std::string> said;
    while (auto line = rig.sim.ReadLine(1ms)) said.push_back(*line);
    ASSERT_TRUE(ended) << ::testing::PrintToString(said);
    const auto& pens = rig.board.GetLivePage().GetPens();
    ASSERT_GE(pens.size(), 2u);
    // From the raw origin (100, 200); a sample that comes while a keep-alive
    // runs may be dropped, as with a real board, but the stroke ends where it does.
    EXPECT_EQ(pens.back().mX, 1500);
    EXPECT_EQ(pens.back().mY, 1500);
    EXPECT_EQ(pens.front().mPenKind, msg_BluePen);
}

TEST(WhiteboardLiveInk, ANimboBoardIsFoundLastAndDraws) {
    SimulatedBoardRig rig(LASERBOARD_SIM_PATH, {"--nimbo"});
    ASSERT_TRUE(PumpUntil([&] { return rig.BoardReady(); }, 25s)) << "the Nimbo board is found and applied";
    EXPECT_NE(dynamic_cast<CNimboBoard*>(rig.Physical()), nullptr);
    rig.sim.Send("wait fe");  // the recording runs once the board is applied
    rig.sim.Send("stroke 1000,1300 1500,1300 1500,1800");
    ASSERT_TRUE(PumpUntil([&] { return rig.StrokeEnded(); }, 8s));
    const auto& pens = rig.board.GetLivePage().GetPens();
    ASSERT_GE(pens.size(), 2u);
    EXPECT_EQ(pens.back().mX, 1500);
    EXPECT_EQ(pens.back().mY, 1500);  // from the fixed origin (0, 300)
}
