/*
 * Checks the link between a broadcaster and its listeners, above all when either side changes or
 * dies while a message is being delivered. Recorders append their number to a shared log, so the
 * log shows both who was reached and in what order. The onMessage hook lets a test alter the
 * listener list, or delete the broadcaster, from inside a delivery.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "LBroadcaster.h"
#include "LListener.h"

namespace {

// Records what it hears in a shared log; an optional action runs on each message.
struct Recorder : LListener {
    Recorder(std::vector<int>* log, int name) : mLog(log), mName(name) {}
    void ListenToMessage(MessageT message, void* param) override {
        mLog->push_back(mName);
        lastMessage = message;
        lastParam = param;
        // The hook runs last, after the log and the last message are stored, so a hook that
        // deletes the broadcaster still leaves this delivery on record.
        if (onMessage) {
            onMessage(message);
        }
    }
    std::vector<int>* mLog;
    int mName;
    MessageT lastMessage = 0;
    void* lastParam = nullptr;
    std::function<void(MessageT)> onMessage;
};

}  // namespace

TEST(Broadcaster, DeliversInOrderOfAddingAndIgnoresASecondAdd) {
    std::vector<int> log;
    Recorder a(&log, 1), b(&log, 2), c(&log, 3);
    LBroadcaster caster;
    caster.AddListener(&b);
    caster.AddListener(&a);
    caster.AddListener(&b);
    caster.AddListener(&c);
    int payload = 7;
    caster.BroadcastMessage(2600, &payload);
    // Adding b again neither moves it nor doubles it: it keeps its first place, giving 2, 1, 3 and
    // a count of three.
    EXPECT_EQ(log, (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(a.lastMessage, 2600);
    EXPECT_EQ(a.lastParam, &payload);
    EXPECT_EQ(caster.CountListeners(), 3);
}

TEST(Broadcaster, SaysNothingWhileStoppedAndNothingToAListenerThatStoppedListening) {
    std::vector<int> log;
    Recorder a(&log, 1), b(&log, 2);
    LBroadcaster caster;
    caster.AddListener(&a);
    caster.AddListener(&b);
    caster.StopBroadcasting();
    caster.BroadcastMessage(1);
    EXPECT_TRUE(log.empty());
    caster.StartBroadcasting();
    // The link is cut from the listener's side here, and the broadcaster must drop b as well, so
    // the next message reaches a alone.
    b.StopListening();
    caster.BroadcastMessage(1);
    EXPECT_EQ(log, (std::vector<int>{1}));
}

TEST(Broadcaster, AnnouncesItsDeathWithItselfAndDetaches) {
    std::vector<int> log;
    Recorder a(&log, 1);
    void* dying = nullptr;
    {
        LBroadcaster caster;
        caster.AddListener(&a);
        // The address is kept as a plain value, since the broadcaster is gone when it is compared
        // with the parameter below.
        dying = &caster;
        EXPECT_TRUE(a.HasBroadcaster(&caster));
    }
    EXPECT_EQ(a.lastMessage, msg_BroadcasterDied);
    EXPECT_EQ(a.lastParam, dying);
    EXPECT_FALSE(a.HasBroadcaster(static_cast<LBroadcaster*>(dying)));
}

TEST(Broadcaster, ForgetsADestroyedListener) {
    std::vector<int> log;
    LBroadcaster caster;
    {
        Recorder gone(&log, 1);
        caster.AddListener(&gone);
    }
    caster.BroadcastMessage(5);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(caster.CountListeners(), 0);
}

TEST(Broadcaster, NeverCallsAListenerRemovedOrDeletedDuringTheBroadcast) {
    std::vector<int> log;
    LBroadcaster caster;
    Recorder first(&log, 1);
    auto second = std::make_unique<Recorder>(&log, 2);
    Recorder third(&log, 3);
    caster.AddListener(&first);
    caster.AddListener(second.get());
    caster.AddListener(&third);
    first.onMessage = [&](MessageT) {
        // The first listener runs while the two after it are still due, so the delivery loop must
        // cope with a list that shrinks under it and must not touch the freed one.
        second.reset();                 // destroyed while the broadcast runs
        caster.RemoveListener(&third);  // removed while the broadcast runs
    };
    caster.BroadcastMessage(9);
    EXPECT_EQ(log, (std::vector<int>{1}));
    first.onMessage = nullptr;
    log.clear();
    caster.BroadcastMessage(9);
    EXPECT_EQ(log, (std::vector<int>{1}));
    EXPECT_EQ(caster.CountListeners(), 1);
}

TEST(Broadcaster, ReachesAListenerAddedDuringTheBroadcastAndSurvivesBeingDeletedByOne) {
    std::vector<int> log;
    auto caster = std::make_unique<LBroadcaster>();
    Recorder adder(&log, 1), late(&log, 2), killer(&log, 3), after(&log, 4);
    adder.onMessage = [&](MessageT m) {
        // The check on message 1 keeps the hook from adding the listener again for other messages.
        // As late goes in behind the one now running, the same broadcast still gets to it.
        if (m == 1) caster->AddListener(&late);
    };
    caster->AddListener(&adder);
    caster->BroadcastMessage(1);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));

    log.clear();
    adder.onMessage = nullptr;
    caster->AddListener(&killer);
    caster->AddListener(&after);
    killer.onMessage = [&](MessageT m) {
        // Deletion makes the broadcaster send its death message, which calls this hook again; the
        // test for 2 stops it from resetting a second time.
        if (m == 2) caster.reset();  // the broadcaster dies inside its own delivery
    };
    caster->BroadcastMessage(2);
    // The dying broadcaster told everyone (202), and delivery of 2 stopped there.
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 1, 2, 3, 4}));
    EXPECT_EQ(after.lastMessage, msg_BroadcasterDied);
}
