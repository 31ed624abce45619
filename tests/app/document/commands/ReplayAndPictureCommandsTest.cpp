// The document's replay commands, backdrop removal and picture pages, driven
// as the menus and the projector drive them: status first, then the command.
#include <gtest/gtest.h>

#include <QWidget>
#include <chrono>
#include <fstream>
#include <iterator>

#include "CCorvaneCommandDoc.h"
#include "CCorvaneSettings.h"
#include "CCorvaneTempItems.h"
#include "CPenList.h"
#include "CorvaneDocTestSupport.h"
#include "DocumentCommandFixture.h"
#include "LAction.h"
#include "MessageCounter.h"
#include "PageMessages.h"
#include "QDPort.h"
#include "QuickDrawTestSupport.h"
#include "ResourceStore.h"
#include "SnapMessages.h"
#include "SoundTestSupport.h"

namespace {

// kUndo is not sent as a command here, only asked for its status: it is enabled while the undo
// history holds an action, so it shows whether a command cleared that history.
constexpr CommandT kUndo = 11, kSnap = 1519, kRemoveAllBackdrops = 1526, kPauseReplay = 1531, kStartReplay = 1532,
                   kStopReplay = 1533, kAddPictureSnap = 2504, kAddScreenShotSnap = 2505;

// Picture pages keep their disk copies among the program's temporary items.
struct PictureCopies : CCorvaneTempItems {
    // The maker is registered by its address, so the object must stay alive while picture pages
    // are added. The destructor sets null and not the previous maker, so two of these must not
    // overlap.
    PictureCopies() { PageServices::SetTempFileMaker(this); }
    ~PictureCopies() override { PageServices::SetTempFileMaker(nullptr); }
};

SWaveSound ShippedSound(int id) {
    std::ifstream in(std::string(CORVANE_SOURCE_DIR) + "/Resources/snd_/" + std::to_string(id) + ".wav",
                     std::ios::binary);
    const std::vector<UInt8> bytes{std::istreambuf_iterator<char>(in), {}};
    SWaveSound sound;
    EXPECT_TRUE(ParseWave(bytes.data(), bytes.size(), sound));
    return sound;
}

class ReplayCommands : public AppTest::DocumentCommandFixture {
protected:
    // Leaves two snapshots taken at different stages of the live page. The assertion returns only
    // from this helper, so after a failure the calling test still goes on.
    void SnapTwoPages() {
        DocTest::Draw(Live(), 1000, 1000);
        mDoc->ProcessCommand(kSnap);
        DocTest::Draw(Live(), 3000, 1000);
        mDoc->ProcessCommand(kSnap);
        ASSERT_EQ(Snaps().size(), 2u);
    }
};

TEST_F(ReplayCommands, TheReplayRowsFollowTheReplaysStateAndStoppingGivesThePageBack) {
    EXPECT_FALSE(Enabled(kStartReplay)) << "nothing to replay on an empty live page";
    EXPECT_FALSE(Enabled(kPauseReplay));
    EXPECT_FALSE(Enabled(kStopReplay));

    DocTest::Draw(Live(), 1000, 1000);
    DocTest::Draw(Live(), 2000, 1000);
    const size_t pens = Live().GetPens().size();
    Status start = StatusOf(kStartReplay);
    EXPECT_TRUE(start.enabled);
    EXPECT_TRUE(start.usesMark);
    EXPECT_EQ(start.mark, noMark);
    EXPECT_FALSE(Enabled(kStopReplay));

    EXPECT_TRUE(mDoc->ProcessCommand(kStartReplay));
    EXPECT_TRUE(mDoc->GetReplay().IsRunning());
    EXPECT_TRUE(Live().GetPens().empty()) << "the page is drawn again from nothing";
    EXPECT_EQ(StatusOf(kStartReplay).mark, checkMark);
    EXPECT_TRUE(Enabled(kStopReplay));
    const Status pause = StatusOf(kPauseReplay);
    EXPECT_TRUE(pause.enabled);
    EXPECT_EQ(pause.mark, noMark);

    EXPECT_TRUE(mDoc->ProcessCommand(kPauseReplay));
    EXPECT_EQ(StatusOf(kPauseReplay).mark, checkMark);
    EXPECT_TRUE(mDoc->ProcessCommand(kPauseReplay));
    EXPECT_EQ(StatusOf(kPauseReplay).mark, noMark) << "pausing again resumes";

    EXPECT_TRUE(mDoc->ProcessCommand(kStopReplay));
    EXPECT_FALSE(mDoc->GetReplay().IsRunning());
    EXPECT_EQ(Live().GetPens().size(), pens) << "stopping early shows the whole page again";
    EXPECT_FALSE(Enabled(kStopReplay));
    EXPECT_FALSE(Enabled(kPauseReplay));
    EXPECT_EQ(StatusOf(kStartReplay).mark, noMark);
}

TEST_F(ReplayCommands, TheReplayPlaysThePageTheWindowShows) {
    SnapTwoPages();
    mDoc->ProcessCommand(1524);  // the last snapshot
    ASSERT_EQ(mWindow->GetShownSnap(), Snaps()[1]);
    const size_t livePens = Live().GetPens().size();

    mDoc->ProcessCommand(kStartReplay);
    EXPECT_TRUE(Snaps()[1]->GetPens().empty()) << "the snapshot shown is replayed";
    EXPECT_EQ(Live().GetPens().size(), livePens) << "not the live page";

    // Showing another page stops the replay and leaves the snapshot whole.
    mDoc->ProcessCommand(1546);
    EXPECT_FALSE(mDoc->GetReplay().IsRunning());
    EXPECT_FALSE(Snaps()[1]->GetPens().empty());
    EXPECT_EQ(mDoc->GetReplay().GetPenList(), &Live());
}

TEST_F(ReplayCommands, StartingWithTheAdvanceSettingShowsTheFirstSnapshotThenWalksOn) {
    SnapTwoPages();
    const size_t firstPens = Snaps()[0]->GetPens().size();
    // The setting has to be on before the start command: it makes a start from the live board move
    // the window to the first snapshot and replay that one instead.
    mApp->GetSettings().mReplay.mAdvanceThroughSnaps = true;
    ASSERT_EQ(mWindow->GetShownSnap(), nullptr) << "the live board is shown";

    mDoc->ProcessCommand(kStartReplay);
    EXPECT_EQ(mWindow->GetShownSnap(), Snaps()[0]);
    EXPECT_EQ(mDoc->GetReplay().GetPenList(), Snaps()[0]);
    EXPECT_TRUE(Snaps()[0]->GetPens().empty());
    EXPECT_FALSE(Live().GetPens().empty());

    // The first snapshot replayed to its end, the replay goes on with the next one.
    for (int pass = 0; pass < 3 && mWindow->GetShownSnap() == Snaps()[0]; ++pass) {
        // Each pass moves the clock 30 ticks and lets the idlers run once. The loop ends at the
        // first pass after which the window has left the first snapshot, so the second one is
        // still being replayed when it is checked below; three passes are the limit.
        mClock->AdvanceTicks(30);
        LPeriodical::DevoteTimeToIdlers(EventRecord{});
    }
    EXPECT_EQ(mWindow->GetShownSnap(), Snaps()[1]);
    EXPECT_TRUE(mDoc->GetReplay().IsRunning());
    EXPECT_EQ(mDoc->GetReplay().GetPenList(), Snaps()[1]);
    EXPECT_EQ(Snaps()[0]->GetPens().size(), firstPens) << "the page left behind is whole";
}

// Playing a page shows it again as it was written: the lesson's changed mark, and the title's, stay as they were,
// whether the replay ran to its end or was stopped on the way.
TEST_F(ReplayCommands, AReplayLeavesTheChangedMarkAsItWas) {
    DocTest::Draw(Live(), 1000, 1000);
    DocTest::Draw(Live(), 2000, 1000);
    // Four runs on one page: each value of the changed mark, once played to the end and once
    // stopped early. The same ink serves all four because a replay leaves the page whole again.
    for (const bool changed : {false, true}) {
        for (const bool toTheEnd : {false, true}) {
            SCOPED_TRACE(std::string(changed ? "changed" : "unchanged") + (toTheEnd ? ", to the end" : ", stopped"));
            mDoc->DocSetModified(changed);
            ASSERT_TRUE(mDoc->ProcessCommand(kStartReplay));
            if (toTheEnd) {
                // At most 20 passes of 30 ticks, 600 in all. A replay that has not ended by then
                // fails the assertion after the loop instead of keeping the test running.
                for (int pass = 0; pass < 20 && mDoc->GetReplay().IsRunning(); ++pass) {
                    mClock->AdvanceTicks(30);
                    LPeriodical::DevoteTimeToIdlers(EventRecord{});
                }
                ASSERT_FALSE(mDoc->GetReplay().IsRunning());
            } else {
                // One tick and one idle pass give the replay a turn, so the stop comes after it
                // has had a chance to run and not straight after the start.
                mClock->AdvanceTicks(1);
                LPeriodical::DevoteTimeToIdlers(EventRecord{});
                ASSERT_TRUE(mDoc->ProcessCommand(kStopReplay));
            }
            EXPECT_EQ(mDoc->IsModified(), changed);
            EXPECT_EQ(mWindow->GetWidget()->isWindowModified(), changed);
        }
    }
    DocTest::Draw(Live(), 3000, 1000);
    EXPECT_TRUE(mDoc->IsModified()) << "ink of the board after a replay changes the lesson";
}

TEST_F(ReplayCommands, RemovingBackdropsWithNoneAnywhereOnlySaysSo) {
    EXPECT_FALSE(Enabled(kRemoveAllBackdrops)) << "no snapshot and no live backdrop";
    DocTest::Draw(Live(), 1000, 1000);
    mDoc->ProcessCommand(kSnap);
    EXPECT_TRUE(Enabled(kRemoveAllBackdrops)) << "a snapshot may hold one";
    // Posts a bare action so that the undo history is not empty; without it the later check on
    // undo could not tell a kept history from one that never held anything.
    mDoc->PostAction(new LAction);
    ASSERT_TRUE(Enabled(kUndo));
    mDoc->DocSetModified(false);

    EXPECT_TRUE(mDoc->ProcessCommand(kRemoveAllBackdrops));
    ASSERT_EQ(mAlerts.mShown.size(), 1u);
    EXPECT_EQ(mAlerts.mShown[0].alertID, 1008);
    EXPECT_EQ(mAlerts.mShown[0].kind, AlertKind::Note);
    EXPECT_TRUE(Enabled(kUndo)) << "the undo history is left alone";
    EXPECT_FALSE(mDoc->IsModified());

    // With the feature off, the status and the command itself must both refuse. The alert count
    // stays at the 1 reached above, which shows that not even the note comes.
    mApp->mImageFeature = false;
    EXPECT_FALSE(Enabled(kRemoveAllBackdrops));
    mDoc->ProcessCommand(kRemoveAllBackdrops);
    EXPECT_EQ(mAlerts.mShown.size(), 1u) << "without the image feature nothing happens";
    mApp->mImageFeature = true;
}

TEST_F(ReplayCommands, RemovingBackdropsAsksFirstThenEmptiesEveryPage) {
    mDoc->ProcessCommand(kAddPictureSnap, QDTest::RecordHalfBlackPicture());
    DocTest::Draw(Live(), 1000, 1000);
    mDoc->ProcessCommand(kSnap);  // ink only
    const size_t inkPens = Live().GetPens().size();
    // The live page gets its backdrop only after the snapshot was taken, so that snapshot holds
    // ink alone. Of the three pages, the picture snapshot and the live page have a backdrop, which
    // makes the count 2.
    Live().SetBackdrop(CPicRef(new CPicHandle(QDTest::RecordHalfBlackPicture(), false, false, false)));
    ASSERT_EQ(Snaps().size(), 2u);
    mDoc->PostAction(new LAction);
    mDoc->DocSetModified(false);
    auto backdrops = [&] {
        int count = Live().GetBackdrop()->HasPicture() ? 1 : 0;
        for (CPenList* page : Snaps()) count += page->GetBackdrop()->HasPicture() ? 1 : 0;
        return count;
    };
    ASSERT_EQ(backdrops(), 2);

    mAlerts.mAnswer = 2;  // cancel
    mDoc->ProcessCommand(kRemoveAllBackdrops);
    ASSERT_EQ(mAlerts.mShown.size(), 1u);
    EXPECT_EQ(mAlerts.mShown[0].alertID, 1009);
    EXPECT_EQ(mAlerts.mShown[0].kind, AlertKind::Caution) << "a question, not an error";
    // The default item counts from 1, so 1 is taken off for the vector index. A default of 0 would
    // wrap to a huge index, and at() would throw instead of reading outside the list.
    SAlertTemplate question;
    ASSERT_TRUE(ResourceStore::GetAlertTemplate(1009, question));
    EXPECT_EQ(question.buttons.at(size_t(question.defaultItem - 1)), "Cancel") << "Return keeps the backdrops";
    EXPECT_EQ(backdrops(), 2);
    EXPECT_FALSE(mDoc->IsModified());
    EXPECT_TRUE(Enabled(kUndo));

    mAlerts.mAnswer = 1;
    mDoc->ProcessCommand(kRemoveAllBackdrops);
    EXPECT_EQ(backdrops(), 0);
    EXPECT_TRUE(mDoc->IsModified());
    EXPECT_FALSE(Enabled(kUndo)) << "an older undo would not know the pages without backdrops";
    EXPECT_EQ(Snaps()[1]->GetPens().size(), inkPens) << "the ink stays";
    EXPECT_NE(Snaps()[0]->GetBackdrop().GetPicHandle(), Live().GetBackdrop().GetPicHandle())
        << "each page has an empty backdrop of its own";
}

// The two picture commands share one test and differ in the message the document sends out and in
// how many sounds are played; a row holds these expectations beside the command.
struct PictureCase {
    const char* name;
    CommandT command;
    MessageT announced;
    size_t sounds;
};

// The base fixture already derives from the test class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second test base.
class PictureCommands : public ReplayCommands, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PictureCommands, AppendAPageWhoseBackdropIsThePictureAndNothingWithoutOne) {
    const PictureCase& c = GetParam();
    SoundTest::RecordingSink sounds;
    // Has to exist before a picture is added: the page's disk copy, checked with IsCached below,
    // is made through it.
    PictureCopies copies;
    MessageCounter announced(c.announced);
    EXPECT_TRUE(Enabled(c.command));

    mDoc->AddListener(&announced);
    EXPECT_TRUE(mDoc->ProcessCommand(c.command, nullptr)) << "handled all the same";
    EXPECT_TRUE(Snaps().empty());
    EXPECT_TRUE(sounds.mWaves.empty());
    EXPECT_EQ(announced.mCount, 0);
    // The listener is off while an ordinary snapshot is taken, and the recorded sounds are cleared
    // after it, so that the counts below belong to the picture command alone.
    mDoc->RemoveListener(&announced);

    DocTest::Draw(Live(), 1000, 1000);
    mDoc->ProcessCommand(kSnap);
    sounds.mWaves.clear();
    mDoc->DocSetModified(false);
    mDoc->AddListener(&announced);
    PicHandle picture = QDTest::RecordHalfBlackPicture();
    EXPECT_TRUE(mDoc->ProcessCommand(c.command, picture));
    ASSERT_EQ(Snaps().size(), 2u);
    const CPenList& page = *Snaps()[1];
    EXPECT_EQ(page.GetBackdrop()->GetPicture(), picture) << "the handle is taken over, not copied";
    EXPECT_TRUE(page.GetBackdrop()->IsCached()) << "a disk copy lets the picture leave memory";
    EXPECT_TRUE(page.GetPens().empty());
    EXPECT_EQ(announced.mCount, 1);
    EXPECT_TRUE(mDoc->IsModified());
    ASSERT_EQ(sounds.mWaves.size(), c.sounds);
    if (c.sounds > 0) {
        EXPECT_EQ(sounds.mWaves[0].mSamples, ShippedSound(1002).mSamples) << "the snapshot sound";
    }
    mDoc->RemoveListener(&announced);
}

// The last argument turns each row's name into the final part of the test's name, so the names
// must be distinct and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, PictureCommands,
                         ::testing::Values(PictureCase{"Picture", kAddPictureSnap, msg_SnapAddedAndSelected, 0},
                                           PictureCase{"ScreenShot", kAddScreenShotSnap, msg_SnapAdded, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// On the real clock, through the application's own event loop.
class ReplayInTheEventLoop : public ReplayCommands {
protected:
    void SetUp() override {
        mUseFakeClock = false;
        ReplayCommands::SetUp();
    }
};

TEST_F(ReplayInTheEventLoop, APageWithAFewStrokesReplaysToItsEnd) {
    // Three strokes of five samples, two ticks apart, with a short gap between strokes.
    for (SInt32 stroke = 0; stroke < 3; ++stroke) {
        for (SInt32 k = 0; k < 5; ++k) {
            // The strokes start at ticks 100, 120 and 140 and end 8 ticks later, so 12 ticks lie
            // between one stroke's last sample and the next one's first. The whole page spans 48
            // ticks, from 100 to 148.
            const UInt32 ticks = UInt32(100 + stroke * 20 + k * 2);
            // The pen is down for the first four samples; the fifth, k = 4, lifts it and so ends
            // the stroke.
            Live().AddPenPosition(PageTest::Sample(1000 + 200 * k, 1000 + 1500 * stroke, k < 4, msg_BlackPen, ticks));
        }
    }
    const size_t pens = Live().GetPens().size();
    const size_t samples = Live().GetReplay().size();
    PageTest::MessageRecorder added(Live());

    ASSERT_TRUE(mDoc->ProcessCommand(kStartReplay));
    ASSERT_TRUE(Live().GetPens().empty());
    // Ten seconds is far more than the 48 recorded ticks, which are less than one second. It
    // bounds the loop, and a replay still running by then fails the check below.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (mDoc->GetReplay().IsRunning() && std::chrono::steady_clock::now() < deadline) mApp->ProcessNextEvent();

    EXPECT_FALSE(mDoc->GetReplay().IsRunning()) << "the replay ends with its page";
    EXPECT_EQ(added.mPositionsAdded, int(samples)) << "every sample came back one by one";
    EXPECT_EQ(Live().GetPens().size(), pens);
    EXPECT_EQ(Live().GetReplay().size(), samples);
    EXPECT_FALSE(Enabled(kStopReplay));
    Live().RemoveListener(&added);
}

}  // namespace
