/*
 * Drives a board through its command life on a fake serial port and a clock that moves by hand:
 * start, time-outs, recovery, refusal and stop. PostCommand queues, a pass sends the next command
 * when nothing holds it back, and a reply with the awaited code completes it. Replies given to
 * Response_Interrupt take effect in a later pass, so the order of feeding, advancing and passing
 * decides each result. A time-out is judged in a pass as well, so moving the clock alone changes
 * no status.
 */
#include <chrono>

#include "BoardTestSupport.h"
#include "TestPenProtocol.h"

// Start(true) adds the reset; the tests that use Start(false) go from reply 1 straight to reply 2.
// Each command waits for the answer to the one before it, which is why the sent text grows by one
// command at a time.
TEST_F(BoardTest, StartOpensThePortAndQueuesIdentificationThenGeometry) {
    EXPECT_EQ(board->GetBoardStatus(), kBoardStopped);
    ASSERT_TRUE(board->Start(true));
    EXPECT_EQ(board->GetBoardStatus(), kBoardSearching);
    EXPECT_TRUE(port.IsConnected());
    EXPECT_TRUE(board->CommandsPending());
    Pass();
    EXPECT_EQ(port.Sent(), "ID") << "the first command goes out in the first pass";
    Reply(1);
    EXPECT_TRUE(board->IsAcknowledged());
    EXPECT_EQ(port.Sent(), "IDRESET") << "reset comes between identification and geometry";
    // Reply 9 completes the reset and lets the geometry request out; reply 2 answers that request
    // and makes the board ready.
    Reply(9);
    Reply(2);
    EXPECT_EQ(port.Sent(), "IDRESETGP5");
    EXPECT_EQ(board->GetBoardStatus(), kBoardReady);
    EXPECT_TRUE(board->Ready());
    EXPECT_EQ(log.Count(msg_BoardReadyChanged), 1);
    EXPECT_FALSE(board->CommandsPending());
}

TEST_F(BoardTest, AReadyBoardAtRestSleepsAndLeavesThePortToItsInputHandler) {
    MakeReady();
    EXPECT_EQ(board->TicksUntilWanted(), LPeriodical::kNoDeadline) << "no timer of its own falls due";
    EXPECT_EQ(port.TicksUntilWanted(), LPeriodical::kNoDeadline);
    // Reads made while becoming ready are left out by comparing with this count, so the difference
    // covers the resting passes alone.
    const int before = port.mainThreadReads;
    for (int pass = 0; pass < 100; ++pass) {
        Pass();
        port.SpendTime(EventRecord{});
    }
    EXPECT_EQ(port.mainThreadReads - before, 0) << "at rest only the input handler's thread reads the port";

    board->PostCommand(new TestCommand("Q", 4));
    EXPECT_EQ(board->TicksUntilWanted(), 0u) << "a queued command starts in the next pass";
    Pass();
    EXPECT_EQ(port.Sent(), "Q");
    EXPECT_GT(port.mainThreadReads - before, 0) << "a pass reads for the answer of a command on its way";
    // While a command is on its way, the next wanted pass is its deadline: the full time-out at
    // first, then 10 ticks less after the clock moves by 10. Once the answer is in, no deadline
    // remains.
    EXPECT_EQ(board->TicksUntilWanted(), UInt32(CBoardCommand::kDefaultTimeoutTicks));
    clock.AdvanceTicks(10);
    EXPECT_EQ(board->TicksUntilWanted(), UInt32(CBoardCommand::kDefaultTimeoutTicks - 10));
    Reply(4);
    EXPECT_EQ(board->TicksUntilWanted(), LPeriodical::kNoDeadline);
}

TEST_F(BoardTest, StartReportsAPortInUseOrOneThatWillNotOpen) {
    port.inUse = true;
    EXPECT_FALSE(board->Start(false));
    EXPECT_EQ(board->GetBoardStatus(), kBoardPortInUse);
    EXPECT_FALSE(board->CommandsPending());

    // A second port with its own board keeps the two failures apart: a port in use gives
    // kBoardPortInUse, a failed open gives kBoardPortLost.
    FakeSerialPort broken;
    broken.openResult = -1;
    TestBoard lost(&broken);
    EXPECT_FALSE(lost.Start(false));
    EXPECT_EQ(lost.GetBoardStatus(), kBoardPortLost);
}

TEST_F(BoardTest, ACommandsDeadlineCountsFromItsStartNotItsPosting) {
    MakeReady();
    board->PostCommand(new TestCommand("A", 5));
    board->PostCommand(new TestCommand("B", 6));
    Pass();
    EXPECT_EQ(port.Sent(), "A");
    clock.AdvanceTicks(200);  // B waited long in the queue
    // A is 200 ticks old here, past its 90, but its answer is queued before the next pass. That
    // pass takes the answer and reports no time-out, then starts B with a fresh deadline.
    board->Response_Interrupt(5, nullptr, 0);
    Pass();
    EXPECT_EQ(port.Sent(), "AB");
    // B started at this tick, so 89 ticks later it is still in time and the 90th tick ends it.
    // Counted from its posting it would have been overdue before it was sent.
    clock.AdvanceTicks(89);
    Pass();
    EXPECT_EQ(log.Count(msg_PhysicalBoardStatus), 0);
    clock.AdvanceTicks(1);
    Pass();
    EXPECT_EQ(log.statuses, std::vector<int>{4});
    EXPECT_EQ(board->GetBoardStatus(), kBoardNotResponding) << "the board had answered since its start";
}

// The stalled command is kept aside, not deleted, while RC tries to reach the board. Reply 3
// answers RC; A is then sent again from step 0, since whatever it had done before the silence no
// longer counts. Listeners get status 4 at the time-out and 2 at the recovery.
TEST_F(BoardTest, ATimedOutCommandStallsAndRestartsAfterTheReconnection) {
    MakeReady();
    board->PostCommand(new TestCommand("A", 5));
    Pass();
    clock.AdvanceTicks(90);
    Pass();
    EXPECT_EQ(board->GetBoardStatus(), kBoardNotResponding);
    EXPECT_FALSE(board->Ready());
    EXPECT_EQ(log.statuses, std::vector<int>{4});
    ASSERT_NE(board->GetStalledCommand(), nullptr);
    EXPECT_EQ(port.Sent(), "ARC") << "the reconnection command goes out";

    Reply(3);
    EXPECT_EQ(board->GetBoardStatus(), kBoardReady);
    EXPECT_EQ(port.Sent(), "ARCA") << "the stalled command is sent again";
    EXPECT_EQ(log.statuses, (std::vector<int>{4, 2}));
    EXPECT_EQ(board->GetStalledCommand(), nullptr);
    EXPECT_EQ(board->GetCurrentCommand()->GetStep(), 0);
    Reply(5);
    EXPECT_FALSE(board->CommandsPending());
}

// The same 90 ticks of silence give a different status from the test above, because no reply has
// arrived since Start.
TEST_F(BoardTest, ATimeOutBeforeAnyAnswerMeansNeverAnswered) {
    ASSERT_TRUE(board->Start(false));
    Pass();
    clock.AdvanceTicks(90);
    Pass();
    EXPECT_EQ(board->GetBoardStatus(), kBoardNeverAnswered);
}

TEST_F(BoardTest, ASecondTimeOutWhileOneIsStalledDeletesTheNewOne) {
    ASSERT_TRUE(board->Start(false));
    Pass();
    clock.AdvanceTicks(90);
    Pass();  // ID stalls, RC starts
    // Taken after ID has stalled and before RC expires, so the one extra deletion is RC. There is
    // room for one stalled command, and the first keeps it: ID must survive to be sent again.
    const int deleted = TestCommand::sDeleted;
    CBoardCommand* stalled = board->GetStalledCommand();
    clock.AdvanceTicks(90);
    Pass();  // RC times out too
    EXPECT_EQ(board->GetStalledCommand(), stalled);
    EXPECT_EQ(TestCommand::sDeleted, deleted + 1);
    EXPECT_EQ(log.statuses, (std::vector<int>{4, 4}));
}

// A probe has no reconnection: the first silence of 90 ticks closes the port, empties the queue
// and leaves checking mode, so nothing stays stalled.
TEST_F(BoardTest, InCheckingModeTheFirstTimeOutStopsTheBoard) {
    ASSERT_TRUE(board->StartCheck());
    EXPECT_TRUE(board->IsChecking());
    EXPECT_FALSE(board->StartCheck()) << "only a stopped board starts a probe";
    Pass();
    clock.AdvanceTicks(90);
    Pass();
    EXPECT_EQ(log.Count(msg_BoardCheckTimedOut), 1);
    EXPECT_EQ(log.Count(msg_BoardCheckStopped), 1);
    EXPECT_EQ(board->GetBoardStatus(), kBoardStopped);
    EXPECT_FALSE(board->IsChecking());
    EXPECT_FALSE(port.IsConnected());
    EXPECT_FALSE(board->CommandsPending());
}

TEST_F(BoardTest, StopInsideStopDoesNothingMore) {
    ASSERT_TRUE(board->StartCheck());
    int stops = 0;
    log.onMessage = [&](MessageT message) {
        // The listener calls Stop from within the message that Stop sends. The count limits this
        // to one nested call, so a board that repeated the message would fail the check below
        // rather than recurse without end.
        if (message == msg_BoardCheckStopped && ++stops == 1) board->Stop();
    };
    board->Stop();
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(board->GetBoardStatus(), kBoardStopped);
    EXPECT_EQ(port.closeCalls, 1);
}

TEST_F(BoardTest, RepliesNoCommandTakesGoToTheDriverCutTo1024Bytes) {
    MakeReady();
    // No command waits for code 77, so the reply goes to the driver; of its 1500 bytes, 1024 are
    // passed on.
    std::vector<unsigned char> big(1500, 0x41);
    board->Response_Interrupt(77, big.data(), int(big.size()));
    Pass();
    ASSERT_EQ(board->asyncReplies.size(), 1u);
    EXPECT_EQ(board->asyncReplies[0], (std::pair<UInt16, int>{77, 1024}));
}

TEST_F(BoardTest, ALostPortStopsTheBoard) {
    MakeReady();
    // The write error shows up when the command is sent. The board then ends as lost, with its
    // port closed and its queue empty, instead of waiting for the command's deadline.
    port.writeError = EIO;
    board->PostCommand(new TestCommand("X", 5));
    Pass();  // the send fails
    Pass();
    EXPECT_EQ(board->GetBoardStatus(), kBoardPortLost);
    EXPECT_FALSE(board->Ready());
    EXPECT_FALSE(port.IsConnected());
    EXPECT_FALSE(board->CommandsPending());
}

TEST_F(BoardTest, AfterTheLargeEraserQueuedCommandsAreDroppedUnsent) {
    MakeReady();
    // The button is queued ahead of the command, and one pass is enough both to handle it and to
    // discard the command unsent.
    board->Button_Interrupt(EBoardAction::LargeEraser);
    board->PostCommand(new TestCommand("X", 5));
    Pass();
    EXPECT_EQ(port.Sent(), "");
    EXPECT_FALSE(board->CommandsPending());
}

TEST_F(BoardTest, NoCommandStartsWhileAViewTracksTheMouse) {
    MakeReady();
    // This is a global that outlives the test, so it must return to 0. EXPECT does not leave the
    // function on failure, so the line that clears it is still reached.
    gHackCorvaneInStillDownLoop = 1;
    board->PostCommand(new TestCommand("X", 5));
    Pass();
    EXPECT_EQ(port.Sent(), "");
    gHackCorvaneInStillDownLoop = 0;
    Pass();
    EXPECT_EQ(port.Sent(), "X");
    Reply(5);
}

TEST(CBoardCommand, RestartGivesAFreshStepAndDeadline) {
    FakeClock clock(1000);
    FakeSerialPort port;
    TestCommand command("Q", 4);
    command.StartCommand(&port);
    // Started at tick 1000 with the default time-out of 90. The deadline is an absolute tick, not
    // a remaining time.
    EXPECT_EQ(command.GetDeadline(), 1090u);
    command.HandleResponse(nullptr, 4, nullptr, 0);
    EXPECT_TRUE(command.IsDone());
    clock.AdvanceTicks(500);
    // TimedOut compares the clock with the deadline alone, so it is true even for a command that
    // is done.
    EXPECT_TRUE(command.TimedOut());
    command.Restart();
    command.StartCommand(&port);
    EXPECT_FALSE(command.IsDone());
    EXPECT_EQ(command.GetStep(), 0);
    // The clock stands at 1500, so the second start gives 1500 + 90 = 1590.
    EXPECT_EQ(command.GetDeadline(), 1590u);
    EXPECT_FALSE(command.TimedOut());
    command.SetTimeoutTicks(10);
    // Counts the new 10 ticks from now, which gives 1510. Ten ticks later the clock equals the
    // deadline, and that already counts as timed out.
    command.ResetTimeout();
    clock.AdvanceTicks(10);
    EXPECT_TRUE(command.TimedOut());
}

namespace {

// A driver that keeps the line alive every 360 ticks, says goodbye when it
// stops, and refuses commands marked "NO".
class ChattyBoard : public TestBoard {
public:
    using TestBoard::TestBoard;
    int GetTickleDelayInTicks() override { return 360; }
    void TickleBoard() override { PostCommand(new TestCommand("T", 8)); }
    void SendFinalCommands() override { PostCommand(new TestCommand("BYE", 7)); }
    // The answer depends on the flag and not on the command, so whatever is offered while it is
    // set is refused.
    bool ExecuteThisCommand(CBoardCommand*) override { return !refuseNext; }
    bool refuseNext = false;
};

}  // namespace

TEST_F(BoardTest, KeepsTheLineAliveOnlyWhenIdleAndDue) {
    ChattyBoard chatty(&port);
    // The fixture's board works on the same port and has to be gone before chatty starts to use
    // it.
    board.reset();
    ASSERT_TRUE(chatty.Start(false));
    chatty.SpendTime({});
    chatty.Response_Interrupt(1, nullptr, 0);
    chatty.SpendTime({});
    chatty.Response_Interrupt(2, nullptr, 0);  // a taken reply moves the tickle on
    chatty.SpendTime({});
    ASSERT_EQ(chatty.GetBoardStatus(), kBoardReady);
    port.ClearSent();
    // The tickle counts from the last taken reply: nothing at 359 ticks, due at 360. The due pass
    // only posts the command, so it takes one more pass to send it.
    clock.AdvanceTicks(359);
    chatty.SpendTime({});
    EXPECT_EQ(port.Sent(), "");
    clock.AdvanceTicks(1);
    chatty.SpendTime({});  // queues the tickle
    chatty.SpendTime({});  // sends it
    EXPECT_EQ(port.Sent(), "T");
    chatty.Response_Interrupt(8, nullptr, 0);
    chatty.SpendTime({});

    chatty.refuseNext = true;
    chatty.PostCommand(new TestCommand("NO", 5));
    chatty.SpendTime({});
    EXPECT_EQ(port.Sent(), "T") << "a refused command is deleted unsent";
    EXPECT_FALSE(chatty.CommandsPending());
    chatty.refuseNext = false;
}

TEST_F(BoardTest, AReadyBoardSendsItsFinalCommandsBeforeThePortCloses) {
    // The handler is built before the board it serves, so it gets the address of this pointer,
    // which is filled in once the board exists.
    CPhysicalBoard* target = nullptr;
    board.reset();
    ChattyBoard chatty(&port, new TestPenInputHandler(&port, &target));
    target = &chatty;
    ASSERT_TRUE(chatty.Start(false));
    chatty.SpendTime({});
    port.Feed("R\x01");
    chatty.SpendTime({});
    port.Feed("R\x02");
    chatty.SpendTime({});
    ASSERT_EQ(chatty.GetBoardStatus(), kBoardReady);
    port.ClearSent();
    // Answers from inside the send, because the test has no chance to run a pass while Stop is
    // waiting.
    port.onSend = [&](const std::string& sent) {
        if (sent == "BYE") port.Feed("R\x07");  // answered at once, read inside Stop
    };
    // Real time from the steady clock, since the question is whether Stop blocks the caller.
    const auto before = std::chrono::steady_clock::now();
    chatty.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500))
        << "the goodbye was answered; Stop must not wait out its deadline";
    EXPECT_EQ(port.Sent(), "BYE");
    EXPECT_EQ(chatty.GetBoardStatus(), kBoardStopped);
    EXPECT_FALSE(port.IsConnected());
}

TEST_F(BoardTest, AHandedOverBoardReopensItsPortOnStart) {
    MakeReady();
    board->SetHandedOver();
    // Closes the port behind the board's back. The handed-over mark lets Start reopen it and keep
    // the ready state, without asking for identification and geometry again.
    port.Stop();  // the panel application had it
    EXPECT_TRUE(board->Start(false));
    EXPECT_TRUE(port.IsConnected());
    EXPECT_EQ(board->GetBoardStatus(), kBoardReady) << "not a fresh start: nothing is queued again";
    EXPECT_FALSE(board->CommandsPending());
}
