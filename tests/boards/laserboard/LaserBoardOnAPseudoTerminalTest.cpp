// The laser and Nimbo boards on a real pseudo-terminal: the simulator plays
// the board on the master side, the termios back end and the input thread
// read the slave side, and this (the main) thread runs the board's passes.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "BoardRequestMessages.h"
#include "CBoardHost.h"
#include "CCarbonXSerialPort.h"
#include "CLaserBoard.h"
#include "CNimboBoard.h"
#include "LListener.h"
#include "SimulatedBoardLine.h"
#include "WhiteboardMessages.h"

using namespace std::chrono_literals;

namespace {

// Keeps pen samples by value, in order of arrival, and other messages by number. Ready changes and
// button queries are left out, so that the last entry in messages is one a test asked for.
class BoardLog : public LListener {
public:
    std::vector<CPenPosition> pens;
    std::vector<MessageT> messages;
    void ListenToMessage(MessageT message, void* parameter) override {
        if (message == msg_PenPosition)
            pens.push_back(*static_cast<CPenPosition*>(parameter));
        else if (message != msg_BoardReadyChanged && message != msg_AllowButtonMessage)
            messages.push_back(message);
    }
};

// Stands in for the application's host and counts beeps instead of sounding them.
class BeepCounter : public CBoardHost {
public:
    int beeps = 0;
    void SysBeep(SInt16) override { ++beeps; }
};

// Ties a simulated line to a host and a log. The host is registered globally, so each test sets it
// up and takes it away again.
class LaserBoardOnAPseudoTerminal : public SimulatedBoardLine<CLaserBoard, SimulatorProcess> {
protected:
    void SetUp() override { SetBoardHost(&host); }
    // The board goes first, while host and log still exist. Both are members of this class and are
    // destroyed before anything the base class holds, so leaving the board to the base would let
    // it outlive its listener and its host.
    void TearDown() override {
        board.reset();
        SetBoardHost(nullptr);
    }

    // The board type is chosen per call, which lets the Nimbo test share this fixture. The capture
    // option is added for every simulator, so the raw bytes can be compared afterwards.
    template <class Board>
    void Open(std::vector<std::string> options) {
        options.insert(options.end(), {"--capture", capture});
        Connect<Board>(std::make_unique<SimulatorProcess>(LASERBOARD_SIM_PATH, options));
        board->AddListener(&log);
    }

    BeepCounter host;
    BoardLog log;
};

}  // namespace

TEST_F(LaserBoardOnAPseudoTerminal, StartsByteForByteAndBecomesReadyWithTheReportedArea) {
    Open<CLaserBoard>({"--extents", "100,200,8100,6200", "--width", "7200", "--model", "3"});
    ASSERT_TRUE(board->Start(true));
    auto lines = PumpUntil("rx 80");
    // Collects whatever still comes after the expected last command; a surplus command would
    // lengthen the list and fail the comparison.
    auto rest = Settle();
    lines.insert(lines.end(), rest.begin(), rest.end());
    EXPECT_EQ(lines,
              (std::vector<std::string>{"rx 82", "rx 87", "rx 8d", "rx 88 3c00", "rx 81", "rx 83", "rx 98", "rx 80"}));
    // The explicit length is needed because the data contains a zero byte. Each of the eight
    // commands goes out behind an FF, which the simulator's lines leave out: 8 × 2 bytes and 2
    // bytes of argument make 18.
    EXPECT_EQ(CapturedBytes(capture),
              std::string("\xFF\x82\xFF\x87\xFF\x8D\xFF\x88\x3C\x00\xFF\x81\xFF\x83\xFF\x98\xFF\x80", 18));
    EXPECT_EQ(board->GetBoardStatus(), kBoardReady);
    EXPECT_EQ(board->GetModel(), 3);
    EXPECT_TRUE(board->IsAcknowledged());
    EXPECT_TRUE(board->IdealHeightsValid());
    EXPECT_EQ(board->GetIdealHeight(1), -20);
    // The area is the difference of the extents: 8100 - 100 = 8000 by 6200 - 200 = 6000. The width
    // of 7200 becomes 72.0, and the height follows from the proportions: 72 × 6000 / 8000 = 54.
    const CBoardMetrics& metrics = *board->GetBoardMetrics();
    EXPECT_EQ(metrics.mWidth, 8000);
    EXPECT_EQ(metrics.mHeight, 6000);
    EXPECT_DOUBLE_EQ(metrics.mPhysicalWidth, 72.0);
    EXPECT_DOUBLE_EQ(metrics.mPhysicalHeight, 54.0);
    EXPECT_EQ(board->GetBoardIdentifier().GetKind(), kBoardKindLaser);
}

TEST_F(LaserBoardOnAPseudoTerminal, InkArrivesInBoardUnitsWithItsColour) {
    Open<CLaserBoard>({});
    ASSERT_TRUE(board->Start(true));
    PumpUntil("rx 80");
    Settle();
    // An empty result means that the board sent nothing in answer to the input.
    EXPECT_TRUE(Do("colour red").empty());
    EXPECT_TRUE(Do("stroke 1100,1200 1150,1180 1400,1200").empty());
    // Three points and the pen-up make at least four samples; splitting the long move adds more.
    ASSERT_GE(log.pens.size(), 4u);
    // From the raw origin (100, 200); the long move goes as several deltas.
    EXPECT_EQ(log.pens.front().mX, 1000);
    EXPECT_EQ(log.pens.front().mY, 1000);
    EXPECT_TRUE(log.pens.front().mPenDown);
    EXPECT_EQ(log.pens.back().mX, 1300);
    EXPECT_EQ(log.pens.back().mY, 1000);
    EXPECT_FALSE(log.pens.back().mPenDown);
    for (const CPenPosition& p : log.pens) EXPECT_EQ(p.mPenKind, msg_RedPen);
}

TEST_F(LaserBoardOnAPseudoTerminal, LongStraightStrokesArriveStraight) {
    Open<CLaserBoard>({});
    ASSERT_TRUE(board->Start(true));
    PumpUntil("rx 80");
    Settle();
    struct Segment {
        int x0, y0, x1, y1;
    };
    // Raw units, from the board's origin (100, 200): shallow, steep and backwards runs that each
    // need several deltas, and one that needs exactly two.
    const Segment segments[] = {
        {1100, 1200, 1700, 1400}, {3000, 1000, 2900, 1500}, {5000, 4000, 4200, 3900}, {2000, 2000, 2254, 2127}};
    for (const Segment& s : segments) {
        SCOPED_TRACE(testing::Message() << s.x0 << "," << s.y0 << " to " << s.x1 << "," << s.y1);
        log.pens.clear();
        Do("stroke " + std::to_string(s.x0) + "," + std::to_string(s.y0) + " " + std::to_string(s.x1) + "," +
           std::to_string(s.y1));
        ASSERT_GE(log.pens.size(), 3u);
        // The start point and the direction of the ideal line. The origin is taken off the start
        // as the board does for its samples; a difference needs no such shift.
        const double ax = s.x0 - 100, ay = s.y0 - 200, dx = s.x1 - s.x0, dy = s.y1 - s.y0;
        EXPECT_EQ(log.pens.back().mX, s.x1 - 100);
        EXPECT_EQ(log.pens.back().mY, s.y1 - 200);
        for (const CPenPosition& p : log.pens) {
            // The cross product divided by the length is the distance from the line at right
            // angles. One unit is allowed because samples have whole coordinates: halfway along
            // the last segment y would be 63.5, so 63 or 64 is about 0.45 off.
            const double offLine = std::abs((p.mX - ax) * dy - (p.mY - ay) * dx) / std::hypot(dx, dy);
            EXPECT_LE(offLine, 1.0) << "at " << p.mX << "," << p.mY;
        }
    }
}

TEST_F(LaserBoardOnAPseudoTerminal, StandbyAndWakeFollowTheBoard) {
    Open<CLaserBoard>({});
    ASSERT_TRUE(board->Start(true));
    PumpUntil("rx 80");
    Settle();
    Do("standby");
    EXPECT_TRUE(board->BoardIsAsleep());
    ASSERT_FALSE(log.messages.empty());
    EXPECT_EQ(log.messages.back(), msg_PhysicalBoardStatus);
    board->BoardMessage(msg_WakeBoard, nullptr);
    auto lines = Settle();
    // Waking sends three commands that Start sends as well, but neither the reset nor the request
    // for the area, which the board still knows.
    EXPECT_EQ(lines, (std::vector<std::string>{"rx 81", "rx 83", "rx 98"}));
    EXPECT_FALSE(board->BoardIsAsleep());
}

TEST_F(LaserBoardOnAPseudoTerminal, AlignmentReadingsCountUpWhileAligning) {
    Open<CLaserBoard>({});
    ASSERT_TRUE(board->Start(true));
    PumpUntil("rx 80");
    Settle();
    board->StartCalibration();
    EXPECT_EQ(Settle(), (std::vector<std::string>{"rx 8e"}));
    EXPECT_EQ(board->GetReadingCount(), 0u);  // the reply that completes the command is no reading
    // One line from the simulator raises the count by 2. Heights are numbered from 0, so height 3
    // is the fourth value, 4.
    Do("reading -3 1,2,3,4");
    EXPECT_EQ(board->GetReadingCount(), 2u);
    EXPECT_EQ(board->GetFlatness(), -3);
    EXPECT_EQ(board->GetActualHeight(3), 4);
    board->StopCalibration();
    EXPECT_EQ(Settle(), (std::vector<std::string>{"rx 8f"}));
    // The reply to the stop command is no reading either, so the count stays.
    EXPECT_EQ(board->GetReadingCount(), 2u);
}

TEST_F(LaserBoardOnAPseudoTerminal, StopSendsTheFinalCommands) {
    Open<CLaserBoard>({});
    ASSERT_TRUE(board->Start(true));
    PumpUntil("rx 80");
    Settle();
    board->Stop();
    // Reads the simulator directly: the board has stopped, so there are no more passes to run
    // while waiting.
    EXPECT_EQ(sim->ReadUntil("rx 99", 3s), (std::vector<std::string>{"rx 8c", "rx 82", "rx 99"}));
    EXPECT_EQ(board->GetBoardStatus(), kBoardStopped);
}

TEST_F(LaserBoardOnAPseudoTerminal, NimboResetsInTwoStepsAndDrawsSevenBitInk) {
    Open<CNimboBoard>({"--nimbo"});
    ASSERT_TRUE(board->Start(true));
    auto lines = PumpUntil("rx 80");
    auto rest = Settle();
    lines.insert(lines.end(), rest.begin(), rest.end());
    // The reset frame, C0 FF after its first wait, then the reset sequence and the area.
    EXPECT_EQ(lines, (std::vector<std::string>{"rx 3ea", "rx ff", "rx ff", "rx 8d", "rx ff", "rx 88 3c00", "rx fe",
                                               "rx fe", "rx 80"}));
    // The first nine bytes hold the reset frame of seven, with a zero at its end, and the two
    // bytes of the second step. The explicit length carries the zero along.
    EXPECT_EQ(CapturedBytes(capture).substr(0, 9), std::string("\x85\x04$Rst\x00\xC0\xFF", 9));
    EXPECT_EQ(board->GetBoardStatus(), kBoardReady);
    const CBoardMetrics& metrics = *board->GetBoardMetrics();
    EXPECT_EQ(metrics.mWidth, 4110);
    EXPECT_EQ(metrics.mHeight, 2600);
    EXPECT_DOUBLE_EQ(metrics.mPhysicalWidth, 36.0);
    EXPECT_EQ(board->GetBoardIdentifier().GetKind(), kBoardKindNimbo);

    // Two points give three samples: two with the pen down and a pen-up. No colour was chosen, and
    // the ink is black.
    EXPECT_TRUE(Do("stroke 1000,1300 1010,1310").empty());
    ASSERT_EQ(log.pens.size(), 3u);
    EXPECT_EQ(log.pens[0].mX, 1000);
    EXPECT_EQ(log.pens[0].mY, 1000);  // from the fixed origin (0, 300)
    EXPECT_EQ(log.pens[1].mX, 1010);
    EXPECT_FALSE(log.pens[2].mPenDown);
    EXPECT_EQ(log.pens[2].mPenKind, msg_BlackPen);

    // One error sound message makes the host beep twice.
    board->BoardMessage(msg_BoardErrorSound, nullptr);
    EXPECT_EQ(host.beeps, 2);
}
