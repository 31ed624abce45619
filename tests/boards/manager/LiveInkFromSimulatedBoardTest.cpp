// The whole road of a pen sample: the simulator plays a touch board on a
// pseudo-terminal, the port manager finds and probes it, the configuration
// hands it to the manager, and the board's samples become live ink.
#include <gtest/gtest.h>

#include "ManagerFixtures.h"
#include "TouchBoardSimProcess.h"

using namespace std::chrono_literals;

namespace {

// Counts the samples the configured record relays.
class SampleCounter : public LListener {
public:
    void ListenToMessage(MessageT message, void*) override {
        if (message == msg_PenPosition) ++samples;
    }
    int samples = 0;
};

}  // namespace

TEST(WhiteboardLiveInk, SamplesFromASimulatedBoardBecomeLiveInkInOrder) {
    TempFolder folder;
    FakeUdevTree tree;
    const std::string link = folder / "board";
    CCarbonXSerialPort::SetExtraPortPaths({link});
    TouchBoardSimProcess sim({"--link", link, "--interval", "2"});

    RecordingApplication app;
    RecordingProjector projector;
    RecordingSettings settings;
    CPortManager manager(folder / "no-panel");
    CWhiteboard board(folder.Path().string());
    board.SetServices({&app, &projector, &settings, nullptr});
    ManagerLog log;
    board.AddListener(&log);
    manager.StartIdling();
    board.StartIdling();

    ASSERT_TRUE(PumpUntil(
        [&] {
            CVirtualBoard* record = board.GetBoardConfiguration().GetFirstBoard();
            return record && record->GetPhysicalBoard() && record->GetPhysicalBoard()->Ready() && board.Ready();
        },
        10s))
        << "the board on the pseudo-terminal is found and applied";
    EXPECT_EQ(settings.saves, 1);
    EXPECT_EQ(app.statuses.back(), 2);
    SampleCounter relayed;
    board.GetBoardConfiguration().GetFirstBoard()->AddListener(&relayed);

    sim.Send("stroke 2000,2000 6000,3000 9000,9000 12000,4000");
    ASSERT_TRUE(PumpUntil(
        [&] {
            const auto& pens = board.GetLivePage().GetPens();
            return !pens.empty() && !pens.back().mPenDown;
        },
        8s))
        << "the stroke reaches the live page and ends with the pen lifted";
    PumpFor(100ms);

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

    EXPECT_EQ(relayed.samples, int(log.inkArrivingAt.size())) << "every relayed sample is announced once";
    EXPECT_GE(int(log.inkArrivingAt.size()), int(pens.size()));
    EXPECT_TRUE(std::is_sorted(log.inkArrivingAt.begin(), log.inkArrivingAt.end()));
}
