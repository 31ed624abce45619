// A board on a real pseudo-terminal: a scripted peer plays the board on the
// master side, the termios back end and the input thread read the slave side,
// and pen samples arrive as msg_PenPosition on this (the main) thread.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "CBoardHost.h"
#include "CCarbonXSerialPort.h"
#include "EngineFixtures.h"
#include "SerialPeerProcess.h"
#include "TestPenProtocol.h"

TEST(BoardOnAPseudoTerminal, IdentifiesMeasuresAndDeliversEveryPenSampleInOrder) {
    SerialPeerProcess peer(SERIAL_PEER_PROGRAM, {"expect:4944", "send:5201", "expect:475035", "send:5202", "await",
                                                 "pens:500:25:5", "hold"});
    CCarbonXSerialPort port({"peer", peer.SlavePath(), ""});
    CPhysicalBoard* target = nullptr;
    TestBoard board(&port, new TestPenInputHandler(&port, &target));
    target = &board;
    board.SetRawTouchCoords(true);  // the samples carry send times, not positions
    MessageLog log;
    board.AddListener(&log);
    SetBoardHost(nullptr);

    ASSERT_TRUE(board.Start(false));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool sawReady = false;
    while (log.pens.size() < 500 && std::chrono::steady_clock::now() < until) {
        board.SpendTime(EventRecord{});
        if (!sawReady && board.Ready()) {
            sawReady = true;
            peer.GoAhead();  // samples before the board is ready are dropped
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(sawReady) << "the board never answered through the line";
    ASSERT_EQ(log.pens.size(), 500u) << "samples were lost between the line and the main thread";
    for (size_t i = 1; i < log.pens.size(); ++i) {
        const UInt32 previous = UInt32(log.pens[i - 1].mX) << 16 | UInt32(log.pens[i - 1].mY);
        const UInt32 stamp = UInt32(log.pens[i].mX) << 16 | UInt32(log.pens[i].mY);
        ASSERT_GE(SInt32(stamp - previous), 0) << "out of order at " << i;
    }
    EXPECT_FALSE(log.pens.back().mPenDown);
    board.Stop();
    peer.CloseStdin();
    EXPECT_EQ(peer.Wait(), 0);
}
