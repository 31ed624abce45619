/*
 * Feeds pen samples, buttons and replies to a board as its input side would and checks what the
 * next pass hands to listeners and to the driver. Samples wait in a fixed pool of touch elements
 * between Pen_Interrupt and the pass, and each element must return to the pool. Where a press
 * starts decides its meaning: on the surface it draws, on the strip it acts as a button. Several
 * rules turn on 30 ticks, but they do not treat the exact limit alike.
 */
#include "BoardTestSupport.h"

namespace {

constexpr int kStrip = 16000;  // raw x from here on lies on the test board's button strip

}  // namespace

TEST_F(BoardTest, PenSamplesReachListenersOnlyWhileTheBoardIsReady) {
    board->Pen_Interrupt(true, 100, 200);
    Pass();
    EXPECT_TRUE(log.pens.empty()) << "not ready: dropped";
    MakeReady();
    board->SetColor(msg_RedPen);
    board->Pen_Interrupt(true, 100, 200);
    board->Pen_Interrupt(false, 110, 210);
    Pass();
    ASSERT_EQ(log.pens.size(), 2u);
    EXPECT_EQ(log.pens[0].mX, 100);
    EXPECT_TRUE(log.pens[0].mPenDown);
    EXPECT_EQ(log.pens[0].mPenKind, msg_RedPen);
    EXPECT_EQ(log.pens[0].mTicks, clock.Ticks());
    EXPECT_FALSE(log.pens[1].mPenDown);
    EXPECT_EQ(board->GetLastPenTick(), clock.Ticks());
    // The pass before the board was ready counts too: its sample was kept from listeners but still
    // reported as activity.
    EXPECT_EQ(host.activityReports, 2) << "one report per pass that saw samples";
}

// The gap that splits a stroke must be longer than 30 ticks. Four samples become five: down at 10,
// 20 and 30, an added pen-up at 30, then down at 500. The added pen-up carries the time of the
// late sample, not that of the position it repeats.
TEST_F(BoardTest, AStrokeWithoutPenUpEndsOnlyWhenTheNextSampleIsLate) {
    MakeReady();
    board->Pen_Interrupt(true, 10, 10);
    board->Pen_Interrupt(true, 20, 20);
    clock.AdvanceTicks(30);
    board->Pen_Interrupt(true, 30, 30);  // 30 ticks: still the same stroke
    clock.AdvanceTicks(31);
    board->Pen_Interrupt(true, 500, 500);  // late: the stroke before it is closed first
    Pass();
    ASSERT_EQ(log.pens.size(), 5u);
    EXPECT_FALSE(log.pens[3].mPenDown);
    EXPECT_EQ(log.pens[3].mX, 30) << "the pen-up stands at the last pen-down position";
    EXPECT_EQ(log.pens[3].mTicks, clock.Ticks());
    EXPECT_TRUE(log.pens[4].mPenDown);
    EXPECT_EQ(log.pens[4].mX, 500);
}

TEST_F(BoardTest, AStrokeDraggedOntoTheStripEndsWhenThePenLiftsThere) {
    MakeReady();
    board->Pen_Interrupt(true, 100, 4000);
    board->Pen_Interrupt(true, kStrip + 5, 4000);  // on the strip: draws nothing, acts not
    // The lift is at kStrip + 9, but the pen-up is reported at kStrip + 5, the last place where
    // the pen was down. The stroke began on the surface, so no button acts.
    board->Pen_Interrupt(false, kStrip + 9, 4000);
    Pass();
    ASSERT_EQ(log.pens.size(), 2u);
    EXPECT_FALSE(log.pens[1].mPenDown);
    EXPECT_EQ(log.pens[1].mX, kStrip + 5) << "the last pen-down sample, which lay on the strip";
    EXPECT_TRUE(board->actions.empty());
}

TEST_F(BoardTest, ButtonPressesActOnceAndRepeatsWithin30TicksAreDropped) {
    MakeReady();
    // Three samples with the pen down make one press. The y value picks the button: 4500 gives
    // action 4, and 6500 further down gives action 6.
    board->Pen_Interrupt(true, kStrip, 4500);
    board->Pen_Interrupt(true, kStrip, 4600);
    board->Pen_Interrupt(true, kStrip, 4700);
    board->Pen_Interrupt(false, kStrip, 4700);
    Pass();
    EXPECT_EQ(board->actions, std::vector<int>{4}) << "one press, one action";
    EXPECT_TRUE(log.pens.empty());

    clock.AdvanceTicks(10);
    board->Pen_Interrupt(true, kStrip, 4500);  // the same button again, too soon
    board->Pen_Interrupt(false, kStrip, 4500);
    Pass();
    EXPECT_EQ(board->actions, std::vector<int>{4});

    board->Pen_Interrupt(true, kStrip, 6500);  // another button acts at once
    board->Pen_Interrupt(false, kStrip, 6500);
    Pass();
    EXPECT_EQ(board->actions, (std::vector<int>{4, 6}));

    // Exactly 30 ticks after the last accepted press the same button acts again, so the limit
    // itself is already long enough, unlike the stroke gap, where 30 ticks still belong together.
    clock.AdvanceTicks(30);
    board->Pen_Interrupt(true, kStrip, 6500);
    board->Pen_Interrupt(false, kStrip, 6500);
    Pass();
    EXPECT_EQ(board->actions, (std::vector<int>{4, 6, 6}));
}

TEST_F(BoardTest, PenSamplesPassWhileACommandIsAnswered) {
    MakeReady();
    board->PostCommand(new TestCommand("X", 5));
    // The command is still waiting when the stroke begins, and the same pass handles both; neither
    // holds the other back.
    ASSERT_TRUE(board->CommandsPending());
    board->Pen_Interrupt(true, 1, 1);
    board->Pen_Interrupt(true, 2, 2);
    board->Pen_Interrupt(false, 3, 3);
    Pass();
    ASSERT_EQ(log.pens.size(), 3u) << "a stroke begun while the board answers a command arrives whole";
    EXPECT_TRUE(log.pens[0].mPenDown);
    EXPECT_EQ(log.pens[2].mX, 3);
    Reply(5);
}

TEST_F(BoardTest, ThePenHookTakesSamplesBeforeTheyAreQueued) {
    MakeReady();
    host.consumePens = true;
    board->Pen_Interrupt(true, 1, 1);
    Pass();
    EXPECT_TRUE(log.pens.empty());
    // A sample taken by the host leaves no touch element in use.
    EXPECT_EQ(board->CountFreeTouchElements(), CPhysicalBoard::kTouchElements);
}

TEST_F(BoardTest, AFullTouchQueueDropsNewSamplesAndKeepsTheFirstInOrder) {
    MakeReady();
    // The 50 samples beyond the pool are lost without disturbing those already waiting, so the
    // delivered x values run from 0 without a gap.
    for (int i = 0; i < CPhysicalBoard::kTouchElements + 50; ++i) board->Pen_Interrupt(true, i, 0);
    EXPECT_EQ(board->CountFreeTouchElements(), 0);
    Pass();
    ASSERT_EQ(log.pens.size(), size_t(CPhysicalBoard::kTouchElements));
    for (int i = 0; i < CPhysicalBoard::kTouchElements; ++i) ASSERT_EQ(log.pens[size_t(i)].mX, i);
    EXPECT_EQ(board->CountFreeTouchElements(), CPhysicalBoard::kTouchElements);
}

TEST_F(BoardTest, ConvertsRawCoordinatesUnlessRawIsAsked) {
    MakeReady();
    // Converted x is 150 - 100 + 16000 = 16050 and y is 260 - 200 + 0 = 60. The strip is judged by
    // the raw x of 150, so a converted x beyond 16000 still draws.
    board->SetRawOrigin(100, 200);
    board->SetBoardOffset(16000, 0);
    board->Pen_Interrupt(true, 150, 260);
    // Switched between two samples of the same pass, and the first still arrives converted:
    // conversion takes place in Pen_Interrupt, not in the pass.
    board->SetRawTouchCoords(true);
    board->Pen_Interrupt(true, kStrip + 1, 260);  // raw: no strip either
    Pass();
    ASSERT_EQ(log.pens.size(), 2u);
    EXPECT_EQ(log.pens[0].mX, 16050);
    EXPECT_EQ(log.pens[0].mY, 60);
    EXPECT_EQ(log.pens[1].mX, kStrip + 1);
    EXPECT_EQ(log.pens[1].mY, 260);
    EXPECT_TRUE(board->actions.empty());
}

TEST_F(BoardTest, SuspendedButtonsBlockStripPressesButNotHardwareButtons) {
    MakeReady();
    host.buttonsEnabled = false;
    board->Pen_Interrupt(true, kStrip, 4000);
    board->Pen_Interrupt(false, kStrip, 4000);
    board->Button_Interrupt(EBoardAction::Snapshot);
    Pass();
    EXPECT_EQ(log.Count(msg_BoardButtonBlocked), 1);
    EXPECT_EQ(board->actions, std::vector<int>{17});
    EXPECT_EQ(board->GetLastHardwareButton(), EBoardAction::Snapshot);

    host.buttonsEnabled = true;
    clock.AdvanceTicks(40);
    // After a re-enable, hardware buttons are held back too: 29 ticks is too soon, 30 is enough.
    host.enabledTick = clock.Ticks() - 29;
    board->Button_Interrupt(EBoardAction::RedPen);
    Pass();
    EXPECT_EQ(board->actions, std::vector<int>{17}) << "within 30 ticks of the re-enable";
    host.enabledTick = clock.Ticks() - 30;
    board->Button_Interrupt(EBoardAction::GreenPen);
    Pass();
    EXPECT_EQ(board->actions, (std::vector<int>{17, 33}));
}

// No pass runs between the input and Stop, so Stop itself must give back the ten samples and
// discard the button without acting on it.
TEST_F(BoardTest, StoppingReturnsEveryPendingElement) {
    MakeReady();
    for (int i = 0; i < 10; ++i) board->Pen_Interrupt(true, i, 0);
    board->Button_Interrupt(EBoardAction::Snapshot);
    board->Response_Interrupt(1, nullptr, 0);
    board->Stop();
    EXPECT_EQ(board->GetBoardStatus(), kBoardStopped);
    EXPECT_EQ(board->CountFreeTouchElements(), CPhysicalBoard::kTouchElements);
    EXPECT_TRUE(board->actions.empty());
    EXPECT_EQ(log.Count(msg_BoardReadyChanged), 1);
}

TEST_F(BoardTest, ListenersMayRefuseAButtonMessage) {
    // Message 0 is refused even when no listener objects; 2500 is refused once a listener does.
    EXPECT_TRUE(board->AllowButtonMessage(2500));
    EXPECT_FALSE(board->AllowButtonMessage(0));
    log.refuse = true;
    EXPECT_FALSE(board->AllowButtonMessage(2500));
    board->BoardErrorSound(3);
    EXPECT_EQ(host.beeps, 1);
}
