/*
 * Checks the idle and repeat queues that hand out time to periodicals, including changes made to a
 * queue while it is being walked. The queues are reached through static calls and so are shared by
 * the tests in this process. A task left in a queue would be run by a later test, which is why the
 * tests take their tasks out before they end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "LPeriodical.h"

namespace {

struct Task : LPeriodical {
    Task(std::vector<int>* log, int name) : mLog(log), mName(name) {}
    void SpendTime(const EventRecord& e) override {
        mLog->push_back(mName);
        lastWhen = e.when;
        if (onTime) onTime();
    }
    std::vector<int>* mLog;
    int mName;
    UInt32 lastWhen = 0;
    std::function<void()> onTime;
};

}  // namespace

TEST(Periodical, IdlersAndRepeatersAreSeparateQueues) {
    std::vector<int> log;
    Task idler(&log, 1), repeater(&log, 2);
    idler.StartIdling();
    idler.StartIdling();
    repeater.StartRepeating();
    EXPECT_TRUE(LPeriodical::AnyWantTime());
    EventRecord e;
    e.when = 1234;
    LPeriodical::DevoteTimeToIdlers(e);
    LPeriodical::DevoteTimeToRepeaters(e);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    EXPECT_EQ(idler.lastWhen, 1234u);
    EXPECT_TRUE(idler.IsIdling());
    EXPECT_FALSE(idler.IsRepeating());
    // Idling was started twice, yet one stop is enough to empty the queue: a second start adds no
    // second entry.
    idler.StopIdling();
    repeater.StopRepeating();
    EXPECT_FALSE(LPeriodical::AnyWantTime());
}

TEST(Periodical, StoppingOrDestroyingDuringAPassIsSafeAndSkipsTheRemovedOne) {
    std::vector<int> log;
    Task first(&log, 1);
    auto second = std::make_unique<Task>(&log, 2);
    Task third(&log, 3);
    Task started(&log, 4);
    first.StartRepeating();
    second->StartRepeating();
    third.StartRepeating();
    first.onTime = [&] {
        second.reset();
        first.StopRepeating();
        started.StartRepeating();  // waits for the next pass
    };
    LPeriodical::DevoteTimeToRepeaters(EventRecord{});
    // The first task destroys 2, leaves the queue itself and queues 4. The pass must still reach 3
    // without skipping it, and 4 has its first turn in the pass after.
    EXPECT_EQ(log, (std::vector<int>{1, 3}));
    log.clear();
    LPeriodical::DevoteTimeToRepeaters(EventRecord{});
    EXPECT_EQ(log, (std::vector<int>{3, 4}));
    EXPECT_EQ(LPeriodical::CountRepeaters(), 2);
    third.StopRepeating();
    started.StopRepeating();
}

TEST(Periodical, AnExceptionFromSpendTimeLeavesTheQueueUsable) {
    std::vector<int> log;
    Task thrower(&log, 1), other(&log, 2);
    thrower.StartIdling();
    other.StartIdling();
    thrower.onTime = [&] {
        // It leaves the queue before throwing, so the pass is cut short with the queue already
        // changed. The next pass must start afresh and find just the other task.
        thrower.StopIdling();
        throw 42;
    };
    EXPECT_THROW(LPeriodical::DevoteTimeToIdlers(EventRecord{}), int);
    log.clear();
    LPeriodical::DevoteTimeToIdlers(EventRecord{});
    EXPECT_EQ(log, (std::vector<int>{2}));
    EXPECT_EQ(LPeriodical::CountIdlers(), 1);
    other.StopIdling();
}
