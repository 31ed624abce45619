#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "EventPump.h"
#include "LApplication.h"
#include "LException.h"
#include "LPeriodical.h"
#include "MainThreadCall.h"
#include "Ticks.h"
#include "WindowTestSupport.h"

namespace {

// The system's step: one catch-all that reports every escaped exception once.
struct ReportingApp : LApplication {
    void ProcessNextEvent() override {
        try {
            LApplication::ProcessNextEvent();
        } catch (const std::exception& e) {
            reports.push_back(e.what());
        } catch (...) {
            reports.push_back("?");
        }
    }
    std::vector<std::string> reports;
};

struct Counter : LPeriodical {
    void SpendTime(const EventRecord&) override { ++count; }
    int count = 0;
};

struct Thrower : LPane {
    using LPane::LPane;
    void ClickSelf(const SMouseDownEvent&) override { throw std::runtime_error("from a click"); }
    void AdaptToSuperFrameSize(SInt32, SInt32, Boolean) override { throw std::runtime_error("from a resize"); }
};

SPaneInfo Whole(LView* super) {
    SPaneInfo info;
    info.width = 100;
    info.height = 100;
    info.superView = super;
    return info;
}

}  // namespace

TEST(EventPump, AnExceptionFromAClickIsReportedOnceAndTheLoopGoesOn) {
    TestApp();
    ReportingApp app;
    app.SetSleepTime(0);
    auto* window = new LWindow(&app, Rect{50, 50, 150, 150}, Title("Thrower"),
                               windAttr_Regular | windAttr_Resizable | windAttr_Targetable);
    new Thrower(Whole(window));
    window->Show();
    window->Select();
    SendMouse(window, QEvent::MouseButtonPress, 10, 10);
    SendMouse(window, QEvent::MouseButtonRelease, 10, 10);
    for (int i = 0; i < 5; ++i) app.ProcessNextEvent();
    EXPECT_EQ(app.reports, std::vector<std::string>{"from a click"});

    // Thrown inside a Qt entry (the widget's resize): kept, and rethrown in the next step.
    window->GetWidget()->resize(120, 120);
    for (int i = 0; i < 5; ++i) app.ProcessNextEvent();
    EXPECT_EQ(app.reports, (std::vector<std::string>{"from a click", "from a resize"}));

    bool ran = false;
    PostToMainThread([&] { ran = true; });
    app.ProcessNextEvent();
    EXPECT_TRUE(ran);
    delete window;
}

TEST(EventPump, PeriodicalsKeepTickingWhileAMouseTrackingLoopRuns) {
    TestApp();
    FakeClock clock(1000);
    LApplication app;
    auto* window = new LWindow(&app, Rect{50, 50, 150, 150}, Title("Tracking"));
    window->Show();
    Counter repeater;
    repeater.StartRepeating();
    Counter idler;
    idler.StartIdling();
    SendMouse(window, QEvent::MouseButtonPress, 10, 10);
    int passes = 0;
    while (StillDown()) {
        clock.AdvanceTicks(1);
        if (++passes == 10) {
            SendMouse(window, QEvent::MouseButtonRelease, 20, 20);
        }
        ASSERT_LT(passes, 100);
    }
    EXPECT_EQ(passes, 10);
    EXPECT_GE(repeater.count, 9);
    EXPECT_EQ(idler.count, 0);  // idle time is for passes of the event loop only
    EventRecord up;
    EXPECT_TRUE(EventAvail(mUpMask, &up));  // the mouse-up stays queued for the dispatcher
    FlushEvents(everyEvent, 0);
    delete window;
}

// While the button is held and the pointer rests, a tracking loop takes a pass a tick, as the loops that
// autoscroll or repeat need, and does not spin for what waits for the dispatch after it.
TEST(EventPump, ATrackingLoopOverAStillPointerTakesAPassATick) {
    TestApp();
    LApplication app;
    auto* window = new LWindow(&app, Rect{50, 50, 150, 150}, Title("Tracking"));
    window->Show();
    SendMouse(window, QEvent::MouseButtonPress, 10, 10);  // its record stays queued, as the drawing does
    constexpr UInt32 kTicks = 30;
    const UInt32 start = TickCount();
    int passes = 0;
    while (SInt32(TickCount() - start) < SInt32(kTicks) && StillDown()) ++passes;
    EXPECT_GE(passes, 1);
    EXPECT_LE(passes, int(kTicks) + 5) << "the tracking loop spun while nothing happened";
    SendMouse(window, QEvent::MouseButtonRelease, 10, 10);
    EXPECT_FALSE(StillDown());
    FlushEvents(everyEvent, 0);
    delete window;
}

TEST(EventPump, AStepWaitsNoLongerThanAPeriodicalAllows) {
    TestApp();
    LApplication app;
    app.SetSleepTime(600);  // ten seconds, were nothing registered
    Counter repeater;
    repeater.StartRepeating();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 3; ++i) app.ProcessNextEvent();
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_EQ(repeater.count, 3);
}

// An idler that needs time only at a deadline of its own, or only after events.
struct Deadline : Counter {
    explicit Deadline(UInt32 inTicks) : ticks(inTicks) {}
    UInt32 TicksUntilWanted() override { return ticks; }
    UInt32 ticks;
};

// At rest the step sleeps until work comes: no one-tick naps because a periodical is registered.
// (A step may also end for whatever Qt delivers meanwhile, so the passes are counted, not timed.)
TEST(EventPump, AtRestAStepSleepsUntilACallOrAWakeUpFromAnotherThread) {
    TestApp();
    LApplication app;
    app.SetSleepTime(0);
    for (int i = 0; i < 3; ++i) app.ProcessNextEvent();  // whatever the set-up left queued
    app.SetSleepTime(UEventPump::kSleepForever);
    Deadline resting(LPeriodical::kNoDeadline);
    resting.StartIdling();

    std::atomic<bool> ran{false};
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        PostToMainThread([&] { ran = true; });
    });
    QElapsedTimer timer;
    timer.start();
    int passes = 0;
    while (!ran && passes < 1000) {
        app.ProcessNextEvent();
        ++passes;
    }
    poster.join();
    EXPECT_TRUE(ran);
    EXPECT_GE(timer.elapsed(), 250);
    EXPECT_LE(passes, 3) << "the loop woke without cause while it waited";

    // Board input wakes the loop without a call: its parser queued samples for the main thread.
    std::atomic<bool> woken{false};
    std::thread waker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        woken = true;
        WakeMainThread();
    });
    passes = 0;
    const int idleBefore = resting.count;
    while (!woken && passes < 1000) {
        app.ProcessNextEvent();
        ++passes;
    }
    waker.join();
    EXPECT_LE(passes, 3);
    EXPECT_GT(resting.count, idleBefore) << "the wake-up brought an idle pass";
}

TEST(EventPump, AStepSleepsUntilTheSoonestDeadlineAndGivesIdleTimeRightAfterAnEvent) {
    TestApp();
    LApplication app;
    app.SetSleepTime(UEventPump::kSleepForever);
    Deadline later(LPeriodical::kNoDeadline);
    later.StartIdling();
    Deadline soon(12);  // 200 ms
    soon.StartIdling();
    app.SetSleepTime(0);
    for (int i = 0; i < 3; ++i) app.ProcessNextEvent();
    app.SetSleepTime(UEventPump::kSleepForever);
    soon.count = 0;
    QElapsedTimer timer;
    timer.start();
    app.ProcessNextEvent();
    EXPECT_GE(timer.elapsed(), 150);
    EXPECT_EQ(soon.count, 1);

    soon.StopIdling();
    PostEvent(keyDown, 'a');
    app.ProcessNextEvent();  // the key
    const int idleBefore = later.count;
    timer.restart();
    app.ProcessNextEvent();  // and at once the idle pass after it, though no deadline comes
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_EQ(later.count, idleBefore + 1);
}

TEST(EventPump, QueueCallsHonourMasksAndStopMasks) {
    TestApp();
    FlushEvents(everyEvent, 0);
    PostEvent(keyDown, 0x351B);
    PostEvent(mouseDown, 0);
    PostEvent(keyDown, 'a');
    EventRecord e;
    EXPECT_TRUE(EventAvail(mDownMask, &e));
    EXPECT_EQ(e.what, mouseDown);
    FlushEvents(keyDownMask, mDownMask);  // stops at the mouse-down
    EXPECT_TRUE(GetNextEvent(everyEvent, &e));
    EXPECT_EQ(e.what, mouseDown);
    EXPECT_TRUE(GetNextEvent(keyDownMask, &e));
    EXPECT_EQ(e.message, UInt32('a'));
    EXPECT_FALSE(WaitNextEvent(everyEvent, &e, 0, nullptr));
    EXPECT_EQ(e.what, nullEvent);
}

// The wait of a modal Qt dialog (an alert) looks at its answer when Qt delivers something, not every
// few milliseconds nor, while a record waits for the framework, all the time; a call from another
// thread still ends it.
TEST(EventPump, TheWaitOfAQtDialogSleepsUntilQtDeliversSomething) {
    TestApp();
    UEventPump::PumpQt(0);  // whatever the set-up left pending
    PostEvent(keyDown, 0);  // waits for the framework step after the dialog, as a window's update does
    std::atomic<bool> answered{false};
    std::thread answerer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        PostToMainThread([&] { answered = true; });
    });
    int looks = 0;
    UEventPump::PumpWhile([&] {
        ++looks;
        return !answered && looks < 10000;
    });
    answerer.join();
    EXPECT_TRUE(answered);
    EXPECT_LE(looks, 8) << "the wait woke without cause";
    FlushEvents(everyEvent, 0);
}
