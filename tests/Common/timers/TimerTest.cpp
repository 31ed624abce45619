/*
 * Tests timed tasks, timers, cursor changes and suspend and resume events without waiting in real
 * time. A fake clock sets the tick count by hand, and the tests then make the idle calls
 * themselves, so each run can be tied to an exact tick. Listeners, a cursor sink and overridden
 * hooks record what came out.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CCursorUtil.h"
#include "CSuspendResumeAttachment.h"
#include "CTimedPeriodical.h"
#include "CTimer.h"
#include "LListener.h"
#include "Ticks.h"
#include "UCursorBackend.h"

namespace {

// Overriding one SpendTime hides the base class's overload that takes an event; the using line
// brings it back, and Idle needs it.
struct Action : CTimedPeriodical {
    using CTimedPeriodical::CTimedPeriodical;
    using CTimedPeriodical::SpendTime;
    void SpendTime() override { runs.push_back(TickCount()); }
    std::vector<UInt32> runs;
};

// Enters through the overload with the event, which decides whether the delay is over before it
// calls the recording one.
void Idle(Action& a) { a.SpendTime(EventRecord{}); }

}  // namespace

TEST(TimedPeriodical, RunsAtTheFirstIdleCallThenADelayAfterEachStart) {
    FakeClock clock(1000);
    Action action(60);
    // The run at 1005 sets the next time to 1065, so 1064 is too early; the run at 1065 sets 1125,
    // so 1100 is skipped.
    for (UInt32 t : {1005u, 1064u, 1065u, 1100u, 1125u}) {
        clock.SetTicks(t);
        Idle(action);
    }
    EXPECT_EQ(action.runs, (std::vector<UInt32>{1005, 1065, 1125}));

    action.ForceIdle();  // runs at the next call however far away its time was
    // Without ForceIdle the next run would be due at 1125 + 60 = 1185.
    clock.SetTicks(1130);
    Idle(action);
    EXPECT_EQ(action.runs.back(), 1130u);
}

TEST(TimedPeriodical, ANewDelayKeepsTheNextTimeAndAppliesAfterIt) {
    FakeClock clock(1940);
    Action action(60);
    Idle(action);  // next at 2000
    // The time of 2000 is already fixed, so the 600 first counts from the run at 2000.
    action.SetNextDelay(600);
    EXPECT_EQ(action.GetNextTime(), 2000u);
    clock.SetTicks(2000);
    Idle(action);
    EXPECT_EQ(action.GetNextTime(), 2600u);
}

TEST(TimedPeriodical, SurvivesTheWrapOfTheTickCount) {
    // 16 ticks before the wrap. The next time is therefore 44; after 30 ticks the count is 14, and
    // after 30 more it is exactly 44.
    FakeClock clock(0xFFFFFFF0u);
    Action action(60);
    Idle(action);
    clock.AdvanceTicks(30);  // wrapped, still before the next time
    Idle(action);
    EXPECT_EQ(action.runs.size(), 1u);
    clock.AdvanceTicks(30);
    Idle(action);
    EXPECT_EQ(action.runs.size(), 2u);
}

TEST(Timer, BroadcastsOnceAfterTheLimitOfTimedTicksNotCountingPauses) {
    FakeClock clock(0);
    struct Ear : LListener {
        void ListenToMessage(MessageT m, void* p) override {
            heard.push_back(m);
            param = p;
        }
        std::vector<MessageT> heard;
        void* param = nullptr;
    } ear;
    // 2 seconds are 120 ticks. 100 pass before the pause and the 400 of the pause don't count, so
    // the limit falls at 520.
    CTimer timer(2, 4711);
    timer.AddListener(&ear);
    timer.BeginTimer();
    EXPECT_TRUE(timer.IsIdling());
    clock.SetTicks(100);
    timer.BeginPause();
    clock.SetTicks(500);
    timer.EndPause("coffee", true);
    clock.SetTicks(519);
    LPeriodical::DevoteTimeToIdlers(EventRecord{});
    EXPECT_TRUE(ear.heard.empty());  // 119 timed ticks
    clock.SetTicks(520);
    LPeriodical::DevoteTimeToIdlers(EventRecord{});
    EXPECT_EQ(ear.heard, std::vector<MessageT>{4711});
    EXPECT_EQ(ear.param, &timer);
    EXPECT_FALSE(timer.IsIdling());
    // Far past the limit, to show that the timer has left the idle queue and stays silent.
    clock.SetTicks(900);
    LPeriodical::DevoteTimeToIdlers(EventRecord{});
    EXPECT_EQ(ear.heard.size(), 1u);

    ASSERT_EQ(timer.CountPauses(), 1);
    long start = 0, stop = 0;
    std::string label;
    timer.GetNthPause(0, &start, &stop, label);
    EXPECT_EQ(label, "coffee");
    CTimedEvent pause;
    timer.GetNthPause(0, pause);
    EXPECT_EQ(pause.GetElapsedTicks(), 400);
    // Only index 0 exists, and an index past the last pause throws.
    EXPECT_ANY_THROW(timer.GetNthPause(1, pause));
}

TEST(TimedEvent, AddsUpRunsAndResetsWhole) {
    FakeClock clock(10);
    CTimedEvent e;
    e.Start();
    clock.SetTicks(40);
    EXPECT_EQ(e.GetElapsedTicks(), 30);
    e.Stop();
    // A second Stop adds nothing: the first run gives 40 - 10 = 30, the second 110 - 100 = 10.
    e.Stop();
    clock.SetTicks(100);
    e.Start();
    clock.SetTicks(110);
    EXPECT_EQ(e.GetElapsedTicks(), 40);
    e.mLabel = "x";
    e.Reset();
    EXPECT_TRUE(e.mFirstStart);
    EXPECT_FALSE(e.mRunning);
    EXPECT_EQ(e.GetElapsedTicks(), 0);
    EXPECT_TRUE(e.mLabel.empty());
}

TEST(CursorUtil, CallsTheSystemOnlyForARealChange) {
    std::vector<SInt16> calls;
    UCursorBackend::SetSink([&](SInt16 id) { calls.push_back(id); });
    CCursorUtil::InitCursor();
    CCursorUtil::SetTheCursor(4);
    CCursorUtil::SetTheCursor(4);
    CCursorUtil::ForgetLastCursor();  // as on resume
    CCursorUtil::SetTheCursor(4);
    CCursorUtil::SetTheColorCursor(5);
    CCursorUtil::SetTheColorCursor(-5);
    UCursor::SetWatch();
    UCursor::SetIBeam();
    UCursor::Normalize();
    // The repeated 4 is dropped, but the one after ForgetLastCursor gets through, hence two 4s.
    // The two colour calls together add a single -5.
    EXPECT_EQ(calls, (std::vector<SInt16>{0, 4, 4, -5, 1, 0}));
    // The sink refers to the local vector, so it must be removed before the vector goes out of
    // scope.
    UCursorBackend::SetSink(nullptr);
}

TEST(SuspendResumeAttachment, TellsSuspendFromResumeAndIgnoresOtherEvents) {
    struct Hooks : CSuspendResumeAttachment {
        void Suspend(const EventRecord&) override { log.push_back('S'); }
        void Resume(const EventRecord&) override { log.push_back('R'); }
        std::string log;
    } hooks;
    struct Rows {
        EventKind what;
        UInt32 message;
    };
    // High byte 1 marks a suspend or resume event, and the lowest bit set means resume. Another
    // high byte or another event kind calls neither hook, yet Execute returns true for all four.
    for (Rows row :
         {Rows{osEvt, 0x01000001}, Rows{osEvt, 0x01000000}, Rows{osEvt, 0xFA000001}, Rows{keyDown, 0x01000001}}) {
        EventRecord e;
        e.what = row.what;
        e.message = row.message;
        EXPECT_TRUE(hooks.Execute(msg_Event, &e));
    }
    EXPECT_EQ(hooks.log, "RS");
}
