// A board on a fake port, a fake clock and a host whose flags the test sets.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "CBoardHost.h"
#include "EngineFixtures.h"
#include "Ticks.h"

// The flags are plain members that a test may change at any time, even between two passes. The
// counters only go up, so a test compares them with the value it expects since construction.
class TestHost : public CBoardHost {
public:
    bool Pen_Interrupt(CPenPosition&) override { return consumePens; }
    bool IsPrinting() override { return printing; }
    bool BoardButtonsEnabled() override { return buttonsEnabled; }
    UInt32 BoardButtonsEnabledTick() override { return enabledTick; }
    void ReportUserActivity() override { ++activityReports; }
    void SysBeep(SInt16) override { ++beeps; }

    bool consumePens = false;
    bool printing = false;
    bool buttonsEnabled = true;
    UInt32 enabledTick = 0;
    int activityReports = 0;
    int beeps = 0;
};

class BoardTest : public ::testing::Test {
protected:
    // The host is registered before the board exists and withdrawn after it is gone, so the board
    // never runs without one.
    BoardTest() : clock(100000) {
        SetBoardHost(&host);
        board = std::make_unique<TestBoard>(&port);
        board->AddListener(&log);
    }
    ~BoardTest() override {
        board.reset();
        SetBoardHost(nullptr);
    }

    void Pass() { board->SpendTime(EventRecord{}); }
    // Hands the board a reply without data, then runs one pass so that the main-thread side can
    // act on it.
    void Reply(UInt16 code) {
        board->Response_Interrupt(code, nullptr, 0);
        Pass();
    }
    // Started, identified and measured: status 1.
    void MakeReady() {
        ASSERT_TRUE(board->Start(false));
        Pass();
        Reply(1);
        Reply(2);
        ASSERT_EQ(board->GetBoardStatus(), kBoardReady);
        // Start-up traffic is dropped here, so a test sees just what it causes itself.
        port.ClearSent();
        log.messages.clear();
    }

    FakeClock clock;
    TestHost host;
    FakeSerialPort port;
    std::unique_ptr<TestBoard> board;
    MessageLog log;
};
