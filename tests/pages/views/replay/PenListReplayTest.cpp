/*
 * Checks how a recorded page is written again sample by sample, with a clock moved by hand so that
 * each sample can be expected at an exact tick. A test writes samples with chosen times, binds the
 * page to the replay and starts it. It then calls SpendTime as idle time would and counts what has
 * come back on the page. The settings, board manager and document are fakes that the replay
 * reaches through its commander, so a test can change them in the middle of a replay. Messages to
 * the listeners show starts, pauses and stops.
 */
#include <gtest/gtest.h>

#include "CPenListReplay.h"
#include "FrameworkMessages.h"
#include "Ticks.h"
#include "ViewFakes.h"
#include "ViewMessages.h"

namespace {

using PenVector = CPenListReplay::PenVector;

// One black sample at a fixed height, so tests vary only place, time and whether the pen is down.
CPenPosition At(SInt32 x, UInt32 ticks, bool down = true) {
    CPenPosition p;
    p.mX = x;
    p.mY = 100;
    p.mTicks = ticks;
    p.mPenDown = down;
    p.mPenKind = msg_BlackPen;
    return p;
}

std::vector<UInt32> Times(const PenVector& list) {
    std::vector<UInt32> out;
    for (const CPenPosition& p : list) out.push_back(p.mTicks);
    return out;
}

// A page written at the given ticks, one sample a tick apart in x so none merge.
void Write(CPenList& page, const std::vector<UInt32>& ticks) {
    for (size_t i = 0; i < ticks.size(); ++i) {
        const bool last = i + 1 == ticks.size();
        // The steps grow with i (100, 150, 300, 550), so no two samples share a place. The last
        // sample has the pen up, which ends the stroke.
        page.AddPenPosition(At(SInt32(100 + 50 * i * i), ticks[i], !last));
    }
}

EventRecord NullEvent() { return EventRecord{}; }

// The replay is made from the document commander, so that is declared before it. The fakes are
// handed over in the constructor body, before any test starts a replay.
struct ReplayFixture : ::testing::Test {
    FakeClock clock{10000};
    FakeViewSettings settings;
    FakeBoardManager board;
    FakeViewDoc doc;
    ServicesCommander document;  // what owns the replay
    CPenList snap{800, 600};
    CPenListReplay replay{document};
    MessageLog log;

    ReplayFixture() {
        HandViewFakes(document.services, &settings, &board);
        replay.AddListener(&log);
        replay.SetOwnerDoc(&doc);
    }
    void Spend() { replay.SpendTime(NullEvent()); }
    // Moves the clock one tick at a time with a call after each, so a sample due part-way appears
    // at its own tick and not in a bunch at the end.
    void RunFor(UInt32 ticks) {
        for (UInt32 i = 0; i < ticks; ++i) {
            clock.AdvanceTicks(1);
            Spend();
        }
    }
};

TEST(ReplayNormalization, ShortensPausesAndCountsFromTheFirstTime) {
    struct Case {
        std::vector<UInt32> raw;
        UInt32 maxPause;
        std::vector<UInt32> normalised;
    };
    // In the first row the gap of 890 ticks is cut to 60, giving 0, 10, 70, and with a limit of 0
    // every gap vanishes. Samples without time at the start stay at 0, and counting begins at the
    // first real time, here 500. A clock that jumps back counts as one full pause, so 1010 to 50
    // adds 60. After a sample without time the next is measured from the last real one: 1030 -
    // 1000 = 30.
    const Case cases[] = {
        {{1000, 1010, 1900}, 60, {0, 10, 70}},
        {{0, 0, 500, 520}, 60, {0, 0, 0, 20}},
        {{1000, 1010, 1900}, 0, {0, 0, 0}},
        {{1000, 1010, 50, 60}, 60, {0, 10, 70, 80}},  // the recording clock started again
        {{1000, 0, 1030}, 60, {0, 0, 30}},            // a sample without time keeps the time reached
        {{}, 60, {}},
    };
    for (const Case& c : cases) {
        PenVector list;
        for (UInt32 t : c.raw) list.push_back(At(0, t));
        const UInt32 total = CPenListReplay::NormalizeReplayList(list, c.maxPause);
        EXPECT_EQ(Times(list), c.normalised);
        // The returned total is the time of the last sample, or 0 for an empty list.
        EXPECT_EQ(total, c.normalised.empty() ? 0u : c.normalised.back());
    }
}

TEST_F(ReplayFixture, AddsSamplesAtTheirPaceAndKeepsTheRecordedTimes) {
    Write(snap, {1000, 1010, 1900});
    // Both lists are copied before the start, because starting empties the page and the end of the
    // test compares with them.
    const PenVector recorded = snap.GetReplay();
    const PenVector pens = snap.GetPens();
    replay.SetPenList(&snap);
    std::vector<UInt32> total;
    struct Total : LListener {
        UInt32 value = 0;
        void ListenToMessage(MessageT m, void* p) override {
            // The start message carries a pointer to the total length, so the value is copied out
            // while the message is being handled.
            if (m == msg_ReplayStarted) value = *static_cast<UInt32*>(p);
        }
    } started;
    replay.AddListener(&started);

    replay.ObeyCommand(cmd_StartReplay, nullptr);
    // The recorded length is 900 ticks, but the pause of 890 counts as 60, which leaves 10 + 60.
    EXPECT_EQ(started.value, 70u);
    EXPECT_TRUE(snap.GetPens().empty()) << "the page starts blank";
    EXPECT_TRUE(snap.IsThumbFrozen());
    // The clock has not moved since the start, so only the sample at replay time 0 is due.
    Spend();
    EXPECT_EQ(snap.GetReplay().size(), 1u) << "the sample at 0 at once";
    RunFor(9);
    EXPECT_EQ(snap.GetReplay().size(), 1u);
    RunFor(1);
    EXPECT_EQ(snap.GetReplay().size(), 2u) << "the sample at 10";
    // Replay time is now 69, one tick short of the third sample.
    RunFor(59);
    EXPECT_EQ(snap.GetReplay().size(), 2u);
    RunFor(1);
    EXPECT_EQ(snap.GetReplay().size(), 3u) << "the long pause cut to one second";
    EXPECT_FALSE(replay.IsRunning()) << "no loop and no advance: the replay ends";
    EXPECT_EQ(log.Count(msg_ReplayStopped), 1);

    EXPECT_EQ(Times(snap.GetReplay()), Times(recorded)) << "the recorded timing survives the replay";
    EXPECT_EQ(snap.GetPens().size(), pens.size());
    EXPECT_FALSE(snap.IsThumbFrozen());

    // So a second replay with a longer allowed pause still sees the real gap.
    settings.settings.mReplay.mMaxPauseSeconds = 60;
    started.value = 0;
    replay.StartReplay(false);
    // The limit is now 3600 ticks, so the whole gap from 1000 to 1900 counts. Had the first replay
    // stored its shortened times in the page, this would be 70 again.
    EXPECT_EQ(started.value, 900u);
    replay.StopReplay(false);
}

// A replay with much due must not hold up the rest of the program, so one call gives up after a
// few ticks and leaves the remainder to the next.
TEST_F(ReplayFixture, OneCallWorksAtMostSixTicks) {
    // A clock that moves one tick each time it is read.
    struct Ticking : TickSource {
        UInt32 now = 5000;
        UInt32 Ticks() override { return now++; }
        UInt32 DateTime() override { return 0; }
    } ticking;
    settings.settings.mReplay.mMaxPauseSeconds = 0;  // everything is due at once
    // A hundred samples are far more than six ticks allow on a clock that moves with every
    // reading, so the limit and not the end of the page stops the call.
    std::vector<UInt32> ticks(100, 1000);
    Write(snap, ticks);
    replay.SetPenList(&snap);
    TickSource* previous = SetTickSource(&ticking);
    replay.StartReplay(false);
    Spend();
    const size_t added = snap.GetReplay().size();
    // The fixture's clock goes back in place as soon as the one call is over, so the rest of the
    // test reads steady time again.
    SetTickSource(previous);
    EXPECT_GE(added, 1u);
    EXPECT_LE(added, 6u);
    EXPECT_TRUE(replay.IsRunning());
    replay.StopReplay(false);
}

TEST_F(ReplayFixture, PausingDelaysEveryLaterSample) {
    Write(snap, {1000, 1010, 1020});
    replay.SetPenList(&snap);
    replay.StartReplay(false);
    Spend();
    replay.ObeyCommand(cmd_PauseReplay, nullptr);
    EXPECT_TRUE(replay.IsPaused());
    Boolean enabled = false, usesMark = false;
    UInt16 mark = 0;
    // While paused the command stays enabled and carries a check mark, since the same command also
    // resumes.
    replay.FindCommandStatus(cmd_PauseReplay, enabled, usesMark, mark, nullptr);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(mark, checkMark);
    RunFor(300);
    EXPECT_EQ(snap.GetReplay().size(), 1u) << "nothing while paused";
    // The second call resumes. The 300 ticks spent paused are not counted, so the sample at 10
    // still needs ten more.
    replay.PauseReplay();
    EXPECT_EQ(log.Count(msg_ReplayPaused), 1);
    EXPECT_EQ(log.Count(msg_ReplayResumed), 1);
    RunFor(9);
    EXPECT_EQ(snap.GetReplay().size(), 1u);
    RunFor(1);
    EXPECT_EQ(snap.GetReplay().size(), 2u) << "due 10 ticks of replay time after the start, 300 later";
    replay.StopReplay(false);
}

// With looping on, the end action decides what happens between two passes: kind 2 waits and kind 1
// pauses until resumed.
TEST_F(ReplayFixture, EndActionsPauseOrWaitBeforeTheNextPass) {
    settings.settings.mReplay.mLoop = true;
    settings.settings.mReplay.mEndActionKind = 2;  // wait 5 seconds
    Write(snap, {1000, 1001});
    replay.SetPenList(&snap);
    replay.StartReplay(false);
    RunFor(1);
    ASSERT_EQ(snap.GetReplay().size(), 2u);
    // The clock stands still for this call, so the 300 ticks of waiting below count from the tick
    // at which the last sample appeared.
    Spend();  // finds the end
    RunFor(299);
    EXPECT_EQ(snap.GetPens().size(), 2u) << "still waiting";
    RunFor(1);
    EXPECT_TRUE(snap.GetPens().empty()) << "the next pass begins 300 ticks later, page erased";
    EXPECT_TRUE(replay.IsRunning());
    EXPECT_EQ(log.Count(msg_ReplayStarted), 1) << "a loop is no new start";
    // The new pass has its own time 0, so its first sample appears at once.
    Spend();
    EXPECT_EQ(snap.GetReplay().size(), 1u);
    replay.StopReplay(false);

    settings.settings.mReplay.mEndActionKind = 1;  // pause
    replay.StartReplay(false);
    RunFor(3);
    EXPECT_TRUE(replay.IsPaused());
    // Ends the pause at the end of the page. It takes the next call to erase the page and begin
    // again.
    replay.PauseReplay();
    Spend();
    EXPECT_TRUE(snap.GetPens().empty()) << "resuming goes on to the next pass";
    replay.StopReplay(false);
}

// The fake document only counts the requests to move on. The test itself rebinds the replay to the
// next page, as the window does.
TEST_F(ReplayFixture, AdvancesThroughTheDocumentsSnapshots) {
    settings.settings.mReplay.mAdvanceThroughSnaps = true;
    CPenList* first = doc.Append();
    CPenList* second = doc.Append();
    Write(*first, {1000, 1001});
    Write(*second, {1000, 1001});

    replay.SetPenList(first);
    replay.StartReplay(false);
    RunFor(1);
    // The page had a next snapshot, so its end asks for that one instead of stopping.
    EXPECT_EQ(doc.nextSnaps, 1) << "a snapshot goes on to the next";
    // The window rebinds the replay to the next page, which carries on.
    replay.SetPenList(second);
    EXPECT_TRUE(replay.IsRunning());
    EXPECT_EQ(first->GetPens().size(), 2u) << "the page left is whole again";
    EXPECT_TRUE(second->GetPens().empty());
    RunFor(3);
    EXPECT_FALSE(replay.IsRunning()) << "after the last snapshot without loop the replay ends";
    // Still 1: the last snapshot did not ask for a page after it.
    EXPECT_EQ(doc.nextSnaps, 1);
    EXPECT_EQ(second->GetPens().size(), 2u);

    // The live board ends without loop, and with loop goes on to the first snapshot.
    Write(board.livePage, {1000, 1001});
    replay.SetPenList(&board.livePage);
    replay.StartReplay(false);
    RunFor(1);
    EXPECT_FALSE(replay.IsRunning());
    // Without loop the live board asks for no other page, and it asks for the first snapshot once
    // looping is switched on below.
    EXPECT_EQ(doc.firstSnaps, 0);
    settings.settings.mReplay.mLoop = true;
    replay.StartReplay(false);
    RunFor(1);
    EXPECT_EQ(doc.firstSnaps, 1);
    replay.StopReplay(false);

    // With loop the last snapshot goes round to the first.
    replay.SetPenList(second);
    replay.StartReplay(false);
    RunFor(1);
    // Looping is still on from the step before, so this is the second request for the first
    // snapshot.
    EXPECT_EQ(doc.firstSnaps, 2);
    replay.StopReplay(false);
}

// New ink must not land on a half-replayed page, so the replay has to stop and put the page back
// before the ink is added.
TEST_F(ReplayFixture, LiveInkStopsAReplayOfTheLiveBoardAndShowsThePage) {
    Write(board.livePage, {1000, 1100, 1200});
    replay.SetPenList(&board.livePage);
    board.broadcaster.AddListener(&replay);
    replay.StartReplay(false);
    Spend();
    // The message names the page the ink is for, and only the page being replayed counts.
    board.broadcaster.BroadcastMessage(msg_LiveInkArriving, &snap);
    EXPECT_TRUE(replay.IsRunning()) << "ink for another page";
    board.broadcaster.BroadcastMessage(msg_LiveInkArriving, &board.livePage);
    EXPECT_FALSE(replay.IsRunning());
    // All three samples are back although only the first had been replayed, so the new one below
    // becomes the fourth.
    EXPECT_EQ(board.livePage.GetPens().size(), 3u);
    EXPECT_TRUE(board.livePage.AddPenPosition(At(10, 2000)));
    EXPECT_EQ(board.livePage.GetPens().size(), 4u);
}

TEST_F(ReplayFixture, StartIsEnabledForAnEmptyPageOnlyWhenAdvancing) {
    replay.SetPenList(&snap);
    // Both values start out as the opposite of what is expected, so the command must really set
    // them.
    Boolean enabled = true, usesMark = false;
    UInt16 mark = 1;
    replay.FindCommandStatus(cmd_StartReplay, enabled, usesMark, mark, nullptr);
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(usesMark);
    EXPECT_EQ(mark, noMark);
    settings.settings.mReplay.mAdvanceThroughSnaps = true;
    // Even an empty page can be started when advancing, since the snapshots after it may have ink.
    replay.FindCommandStatus(cmd_StartReplay, enabled, usesMark, mark, nullptr);
    EXPECT_TRUE(enabled);
    replay.FindCommandStatus(cmd_StopReplay, enabled, usesMark, mark, nullptr);
    EXPECT_FALSE(enabled);
    EXPECT_FALSE(replay.ObeyCommand(cmd_ZoomIn, nullptr));
}

// The replay must let go of a page destroyed under it. It sends no stop message and gives up its
// idle time, so it does not touch the page again.
TEST_F(ReplayFixture, APageThatDiesStopsItsReplaySilently) {
    auto page = std::make_unique<CPenList>(800, 600);
    Write(*page, {1000, 1100});
    replay.SetPenList(page.get());
    replay.StartReplay(false);
    page.reset();
    EXPECT_FALSE(replay.IsRunning());
    EXPECT_EQ(replay.GetPenList(), nullptr);
    EXPECT_EQ(log.Count(msg_ReplayStopped), 0);
    EXPECT_FALSE(replay.IsIdling());
}

TEST_F(ReplayFixture, ReachingTheEndWithoutABoardManagerFails) {
    Write(snap, {1000, 1001});
    replay.SetPenList(&snap);
    replay.StartReplay(false);
    // Taken away only after the start, so the error comes from reaching the end. Five ticks make
    // both samples due, and one call gets there.
    document.services.mBoardManager = nullptr;
    clock.AdvanceTicks(5);
    EXPECT_THROW(Spend(), LException);
    // Put back before stopping, so that the cleanup does not depend on the missing manager.
    document.services.mBoardManager = &board;
    replay.StopReplay(false);
}

}  // namespace
