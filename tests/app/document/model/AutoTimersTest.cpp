// Autosave and autosnap deadlines under a fake clock, run as the document's
// 60-tick periodical runs them.
#include <gtest/gtest.h>

#include "CDocAutoTimers.h"
#include "LException.h"
#include "Ticks.h"

namespace {

// Stands in for the document behind the timers. Tests write the settings and flags directly, and
// each attempt is recorded with its tick, so whole schedules can be compared.
class FakeDocument : public AAutoTimerClient {
public:
    SAutoSettings GetAutoSettings() const override { return mSettings; }
    bool FrontWindowIsModal() const override { return mModal; }
    void TryAutoSave() override {
        mSaves.push_back(TickCount());
        // The tick is recorded before the throw, so a failed attempt still counts in mSaves.
        if (mSaveThrows) Throw_(ioErr);
    }
    void TryAutoSnap() override { mSnaps.push_back(TickCount()); }
    SInt32 GetLiveChangeCount() const override { return mLiveChange; }

    SAutoSettings mSettings;
    bool mModal = false;
    bool mSaveThrows = false;
    SInt32 mLiveChange = 0;
    std::vector<UInt32> mSaves;
    std::vector<UInt32> mSnaps;
};

class AutoTimers : public ::testing::Test {
protected:
    // The last seen change belongs to the class, not to one timer object, so it would carry over
    // from the test before.
    void SetUp() override { CDocAutoTimers::ForgetLastSeenChange(); }
    // The periodical's runs, every 60 ticks, up to the given tick.
    void RunUntil(UInt32 end) {
        // A plain comparison that does not allow for the tick count wrapping, so a caller must
        // choose an end before the wrap.
        while (mClock.Ticks() + 60 <= end) {
            mClock.AdvanceTicks(60);
            mTimers.SpendTime();
        }
    }

    FakeClock mClock{1000};
    FakeDocument mDoc;
    // Declared last because it is built on mDoc: members are made in order and destroyed in
    // reverse.
    CDocAutoTimers mTimers{mDoc};
};

TEST_F(AutoTimers, AutosaveComesAfterTheIntervalAndThenEveryIntervalAsChosen) {
    mDoc.mSettings.mAutoSave = true;
    mDoc.mSettings.mAutoSaveMinutes = 5;
    mTimers.RefreshAutoSave();
    // A minute is 3600 ticks, so 5 minutes are 18000 and the first deadline is 19000.
    EXPECT_EQ(mTimers.GetAutoSaveDue(), 1000u + 18000u);
    RunUntil(1000 + 3 * 18000 + 60);
    // The interval stays the user's after the first autosave, not a 600-tick fallback.
    EXPECT_EQ(mDoc.mSaves, (std::vector<UInt32>{1000 + 18000, 1000 + 36000, 1000 + 54000}));
}

TEST_F(AutoTimers, ChangingTheMinutesCountsFromTheFirstArming) {
    mDoc.mSettings.mAutoSave = true;
    mDoc.mSettings.mAutoSaveMinutes = 10;
    mTimers.RefreshAutoSave();
    // Four minutes in, the clock reads 15400. Five minutes from the first arming is 19000, still
    // ahead; two minutes would be 8200, already past, so the deadline becomes 15400 + 600 = 16000.
    mClock.SetTicks(1000 + 4 * 3600);
    mDoc.mSettings.mAutoSaveMinutes = 5;  // still ahead: used as is
    mTimers.RefreshAutoSave();
    EXPECT_EQ(mTimers.GetAutoSaveDue(), 1000u + 5 * 3600);
    mDoc.mSettings.mAutoSaveMinutes = 2;  // already past: soon
    mTimers.RefreshAutoSave();
    EXPECT_EQ(mTimers.GetAutoSaveDue(), 1000u + 4 * 3600 + 600);

    // Switching off clears the deadline to 0 and forgets the first arming, so switching on again
    // gives 15400 + 7200 = 22600.
    mDoc.mSettings.mAutoSave = false;  // off and on: a new period from now
    mTimers.RefreshAutoSave();
    EXPECT_EQ(mTimers.GetAutoSaveDue(), 0u);
    mDoc.mSettings.mAutoSave = true;
    mTimers.RefreshAutoSave();
    EXPECT_EQ(mTimers.GetAutoSaveDue(), 1000u + 4 * 3600 + 2 * 3600);
}

TEST_F(AutoTimers, AModalWindowPostponesAndAFailedSaveIsNotRetriedAtOnce) {
    mDoc.mSettings.mAutoSave = true;
    mDoc.mSettings.mAutoSaveMinutes = 1;
    mTimers.RefreshAutoSave();
    mDoc.mModal = true;
    // The deadline, 4600, passes while the modal window is up, and the runs go on to 5200 without
    // an attempt.
    RunUntil(1000 + 3600 + 600);
    EXPECT_TRUE(mDoc.mSaves.empty());
    mDoc.mModal = false;
    mDoc.mSaveThrows = true;
    mClock.AdvanceTicks(60);
    EXPECT_THROW(mTimers.SpendTime(), LException);
    ASSERT_EQ(mDoc.mSaves.size(), 1u);
    // The next deadline must be set even though the attempt threw: 5260 + 3600 = 8860. Otherwise
    // the run 60 ticks later would try again.
    EXPECT_EQ(mTimers.GetAutoSaveDue(), mClock.Ticks() + 3600);
    mClock.AdvanceTicks(60);
    mTimers.SpendTime();
    EXPECT_EQ(mDoc.mSaves.size(), 1u);
}

TEST_F(AutoTimers, AutosnapWaitsUntilTheBoardHasBeenLeftAloneForItsInterval) {
    mDoc.mSettings.mAutoSnap = true;
    mDoc.mSettings.mAutoSnapMinutes = 2;
    mTimers.RefreshAutoSnap();
    mTimers.SpendTime();  // first run: the counter is noted
    // Drawing every minute keeps postponing it.
    for (int minute = 1; minute <= 5; ++minute) {
        RunUntil(1000 + UInt32(minute) * 3600);
        ++mDoc.mLiveChange;
    }
    // The fifth change is made after the run at 19000, so the run at 19060 is the first to see it.
    // The quiet interval counts from there and ends at 26260.
    const UInt32 lastChangeSeen = 1000 + 5 * 3600 + 60;
    RunUntil(lastChangeSeen);
    EXPECT_TRUE(mDoc.mSnaps.empty());
    RunUntil(lastChangeSeen + 7200);
    EXPECT_EQ(mDoc.mSnaps, std::vector<UInt32>{lastChangeSeen + 7200});
    RunUntil(lastChangeSeen + 7200 + 7200);
    EXPECT_EQ(mDoc.mSnaps.size(), 2u) << "re-armed after each run; the snap itself refuses an unchanged board";
}

TEST_F(AutoTimers, DeadlinesHoldAcrossTheWrapOfTheTickCount) {
    mClock.SetTicks(0xFFFFFFFFu - 1000);
    mDoc.mSettings.mAutoSave = true;
    mDoc.mSettings.mAutoSaveMinutes = 1;
    mTimers.RefreshAutoSave();
    // The sum passes 2^32 and wraps to 2599, a number far below the current tick.
    EXPECT_EQ(mTimers.GetAutoSaveDue(), UInt32(0xFFFFFFFFu - 1000 + 3600));
    RunUntil(0xFFFFFFFFu - 100);
    EXPECT_TRUE(mDoc.mSaves.empty()) << "a wrapped deadline is not already past";
    const UInt32 start = mClock.Ticks();
    // Stepped by hand, since RunUntil cannot cross the wrap. 900 ticks have gone, so 2700 remain,
    // which is 45 runs and within the loop's 60.
    for (int k = 0; k < 60 && mDoc.mSaves.empty(); ++k) {
        mClock.AdvanceTicks(60);
        mTimers.SpendTime();
    }
    ASSERT_EQ(mDoc.mSaves.size(), 1u);
    // Unsigned subtraction gives the true distance, 2700, although the save's tick is numerically
    // below start.
    EXPECT_LT(mDoc.mSaves[0] - start, 3600u);
}

TEST_F(AutoTimers, DisarmedTimersDoNothingAndOutlandishMinutesStayUsable) {
    RunUntil(1000 + 100000);
    EXPECT_TRUE(mDoc.mSaves.empty());
    EXPECT_TRUE(mDoc.mSnaps.empty());
    for (SInt32 minutes : {0, -5, 0x7FFFFFFF}) {
        // Off and on again, so that each value counts from now and not from an earlier arming.
        mDoc.mSettings.mAutoSave = false;
        mTimers.RefreshAutoSave();
        mDoc.mSettings.mAutoSave = true;
        mDoc.mSettings.mAutoSaveMinutes = minutes;
        mTimers.RefreshAutoSave();
        const UInt32 ahead = mTimers.GetAutoSaveDue() - mClock.Ticks();
        EXPECT_GE(ahead, 3600u) << minutes;
        // The largest value times 3600 does not fit in 32 bits. The deadline must stay within half
        // the tick range, or it could not be told from one already past.
        EXPECT_LE(ahead, 0x7FFFFFFFu) << minutes;
    }
}

}  // namespace
