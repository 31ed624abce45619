// The whiteboard document on real files: snapping by mode, saving and
// reopening, failed opens that leave nothing behind, erase-all, and autosave
// under the fake clock.
#include <sys/xattr.h>
#include <unistd.h>

#include <functional>
#include <memory>

#include "AlertIDs.h"
#include "AlertSink.h"
#include "CCheckedDocumentFile.h"
#include "CCorvaneDoc.h"
#include "CCorvaneSettings.h"
#include "CException.h"
#include "CSnapGroup.h"
#include "CWindow.h"
#include "CorvaneDocTestSupport.h"
#include "DisplayList.h"
#include "DocumentMessages.h"
#include "DocumentTestSupport.h"
#include "MacRoman.h"
#include "RecoveredDocuments.h"
#include "ResourceStore.h"
#include "SafeFileWriter.h"
#include "SoundTestSupport.h"
#include "Ticks.h"
#include "UFrontProcess.h"

namespace {

using DocTest::FakeLiveBoard;

// The application as the document sees it. Tests set its fields to choose the mode, the settings
// and the failures, and read its counters afterwards. A document keeps using it through Parts, so
// it must outlive the documents made with it.
class FakeHost : public ACorvaneDocHost {
public:
    const SPaneServices& GetPaneServices() const override { return mServices; }
    // Null when mHasBoard is off, which the document's constructor must refuse.
    ALiveBoard* GetLiveBoard() override { return mHasBoard ? &mBoard : nullptr; }
    CCorvaneSettings& GetSettings() override { return mSettings; }
    LBroadcaster* GetPrefsBroadcaster() override { return &mPrefs; }
    // Counts the save and then tells the listeners of the broadcaster handed out above, so a
    // document that changes a setting can hear of its own change.
    void ChangedPreferences() override {
        ++mPrefsSaved;
        mPrefs.BroadcastMessage(msg_PrefsChanged);
    }
    LListener* GetApplicationListener() override { return &mApp; }
    SProjectorState GetProjectorState() override { return mProjector; }
    Handle GrabScreen() override {
        // Counted before the outcome is known, so a failed grab shows in mGrabs too. The handle
        // passes to the caller, and from there on to whoever obeys the command that carries it.
        ++mGrabs;
        return mGrabSucceeds ? NewHandle(16) : nullptr;
    }
    void ForceUserInteraction() override { ++mAttention; }
    std::vector<UInt8> GetLastPrintRecord() override { return mPrintRecord; }
    void SetLastPrintRecord(const std::vector<UInt8>& record) override { mPrintRecord = record; }

    struct AppListener : LListener {
        void ListenToMessage(MessageT message, void* param) override {
            // The path is copied out during the message, because the test compares it after the
            // document is gone.
            if (message == msg_DocumentClosing) mClosed.push_back(FileSystem::PathOf(*static_cast<FSSpec*>(param)));
        }
        std::vector<std::string> mClosed;
    };

    SPaneServices mServices;
    FakeLiveBoard mBoard;
    bool mHasBoard = true;
    CCorvaneSettings mSettings;
    LBroadcaster mPrefs;
    int mPrefsSaved = 0;
    AppListener mApp;
    SProjectorState mProjector;
    int mAttention = 0;
    std::vector<UInt8> mPrintRecord;
    int mGrabs = 0;
    bool mGrabSucceeds = true;
};

// Above the document: records the commands that reach it and takes the pictures offered.
struct RecordingSuper : LCommander {
    RecordingSuper() : LCommander(nullptr) {}
    bool ObeyCommand(CommandT command, void* param) override {
        mCommands.push_back(command);
        // The picture belongs to the commander that obeys the command, so it is freed here.
        // Commands that carry none come with null.
        if (param != nullptr) DisposeHandle(static_cast<Handle>(param));
        return true;
    }
    std::vector<CommandT> mCommands;
};

// The smallest whole WAV file: one 8-bit sample.
const char kTinyWave[] =
    "RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x22\x56\0\0\x22\x56\0\0\x01\0\x08\0data\x01\0\0\0\x80";

// Gives each test a display, private folders and its own resources before a document is made. The
// documents are locals of the tests, so they go before the clock, host and board they use. All
// documents of one test share the same live board, and its ink stays when one closes.
class CorvaneDoc : public ::testing::Test {
protected:
    void SetUp() override {
        TestQtApp();
        // A Rect is top, left, bottom, right, so this display is 1920 wide and 1080 high.
        mDisplays.AddDisplay(Rect{0, 0, 1080, 1920}, true);
        fs::create_directory(mFolder.Path() / "tmp");
        fs::permissions(mFolder.Path() / "tmp", fs::perms::owner_all);
        FileSystem::SetSpecialFolder(kTemporaryFolderType, (mFolder.Path() / "tmp").string());
        fs::create_directories(mFolder.Path() / "res" / "snd_");
        // The wave holds zero bytes, so its length comes from the array, less the terminator the
        // compiler adds.
        WriteWhole(mFolder.Path() / "res" / "snd_" / "1002.wav", std::string(kTinyWave, sizeof kTinyWave - 1));
        fs::create_directories(mFolder.Path() / "res" / "strings");
        // The name of a document without a file comes from this string list. The recovery tests
        // build on it too, expecting a file called untitled.tvfl.
        WriteWhole(mFolder.Path() / "res" / "strings" / "test.json", R"({ "STR#": { "405": ["untitled"] } })");
        ResourceStore::SetRoot((mFolder.Path() / "res").string());
        mHost.mSettings.mGeneral.mRestoreWindowPlaces = true;
        CDocAutoTimers::ForgetLastSeenChange();
    }
    void TearDown() override {
        // These are process-wide settings that would otherwise reach the next test. The
        // preferences folder is not among them, so a test that sets it puts it back itself.
        UFrontProcess::SetOracle(nullptr);
        ResourceStore::SetRoot("");
        FileSystem::SetSpecialFolder(kTemporaryFolderType, "");
    }
    // The fake host, and a plain window in place of the document window's view resource.
    SCorvaneDocParts Parts() {
        return {mHost, nullptr, [](LCommander* super) {
                    // A Pascal string, whose first byte is its length, 5. That byte has a literal
                    // of its own because the B after it would otherwise be read as another hex
                    // digit.
                    const unsigned char title[] =
                        "\x05"
                        "Board";
                    return new CWindow(super, Rect{60, 40, 560, 840}, title);
                }};
    }
    // A document saved as a file of that name.
    CCorvaneDoc* SavedDoc(const std::string& name) {
        // The caller owns the document returned and must delete it. The board's ink at this moment
        // goes into the file as its live page.
        auto* doc = new CCorvaneDoc(nullptr, Parts(), nullptr);
        FSSpec spec = SpecOf(mFolder.Path() / name);
        doc->DoAESave(spec, kCorvaneDocType);
        return doc;
    }
    // The periodical's runs, every 60 ticks, up to the given tick.
    void RunUntil(CCorvaneDoc* doc, UInt32 end) {
        // Stops at the last whole step that does not pass the end, so a deadline is met exactly
        // when it lies a multiple of 60 ticks from the current tick.
        while (mClock.Ticks() + 60 <= end) {
            mClock.AdvanceTicks(60);
            doc->SpendTime();
        }
    }

    FakeClock mClock{1000, 3'900'000'000u};
    FakeDisplayList mDisplays;
    TempFolder mFolder;
    RecordingAlertSink mAlerts;
    FakeHost mHost;
    SoundTest::RecordingSink mSounds;
};

TEST_F(CorvaneDoc, SnapsAChangedLiveBoardOnceWithTheSnapshotSound) {
    std::unique_ptr<CCorvaneDoc> doc(new CCorvaneDoc(nullptr, Parts(), nullptr));
    EXPECT_FALSE(doc->IsModified());
    Str255 name;
    EXPECT_EQ(PString::ToString(doc->GetDescriptor(name)), "untitled") << "never nameless";
    EXPECT_EQ(doc->GetProgramMode(), kMode_Window);
    EXPECT_FALSE(doc->CanSnap()) << "an empty board";
    // Called although CanSnap said no: the command itself must refuse, adding no page and playing
    // no sound.
    doc->DoSnap();
    EXPECT_TRUE(doc->GetSnapList().IsEmpty());
    EXPECT_EQ(mSounds.mWaves.size(), 0u);

    DocTest::Draw(mHost.mBoard.mLive, 1000, 1000);
    EXPECT_TRUE(doc->IsModified()) << "new ink on the live board";
    // Made after the drawing, so that it hears the messages of the snapshot alone.
    PageTest::MessageRecorder views(*doc);
    ASSERT_TRUE(doc->CanSnap());
    doc->DoSnap();
    ASSERT_EQ(doc->GetSnapList().Count(), 1);
    CPenList* snap = doc->GetSnapList().GetSnaps()[0];
    // The snapshot is a separate page with the same ink. Were it the board's own list, later
    // drawing or erasing would change the snapshot as well.
    EXPECT_NE(snap, &mHost.mBoard.mLive);
    EXPECT_TRUE(DocTest::SameInk(*snap, mHost.mBoard.mLive));
    EXPECT_EQ(views.Numbers(), std::vector<MessageT>{msg_SnapAdded});
    EXPECT_EQ(mSounds.mWaves.size(), 1u);
    // The board remembers the change count at which it was last snapped. While the two counts are
    // equal there is nothing new, which is why the next snapshot is refused.
    EXPECT_EQ(mHost.mBoard.mSnapChangeCount, mHost.mBoard.mLive.GetChangeCount());

    EXPECT_FALSE(doc->CanSnap()) << "nothing new since the snapshot";
    doc->DoSnap();
    EXPECT_EQ(doc->GetSnapList().Count(), 1);
}

TEST_F(CorvaneDoc, SavesItsFileReopensItAndTellsTheApplicationWhenItCloses) {
    mHost.mPrintRecord = {7, 7};
    CCorvaneDoc* doc = SavedDoc("Lesson");
    const fs::path path = mFolder.Path() / "Lesson";
    DocTest::Draw(mHost.mBoard.mLive, 500, 500);
    doc->DoSnap();
    DocTest::Draw(mHost.mBoard.mLive, 2500, 500);
    doc->DoSnap();
    // Moved away from where Parts puts a new window, so that finding it here after the reopening
    // proves the place was kept.
    doc->GetDocWindow()->MoveWindowTo(300, 200);
    Rect moved;
    doc->GetDocWindow()->GetGlobalBounds(moved);
    ASSERT_EQ(doc->GetReplay().GetPenList(), &mHost.mBoard.mLive);
    const size_t inked = mHost.mBoard.mLive.GetPens().size();
    // The replay empties the very page that is to be saved. DoSave has to end it and bring all the
    // ink back before writing, or the file would hold a partly drawn page.
    doc->GetReplay().StartReplay(false);
    ASSERT_TRUE(mHost.mBoard.mLive.GetPens().empty()) << "a replay starts from a blank page";
    doc->DoSave();
    EXPECT_FALSE(doc->GetReplay().IsRunning());
    EXPECT_EQ(mHost.mBoard.mLive.GetPens().size(), inked) << "saved whole, not half replayed";
    EXPECT_FALSE(doc->IsModified());
    const std::string bytes = ReadWhole(path);
    ASSERT_GE(bytes.size(), 12u);
    // The length is given because the literal begins with zero bytes; without it the string would
    // end at the first and be empty.
    EXPECT_EQ(bytes.substr(0, 12), std::string("\0\0\0\x0C"
                                               "ThnB\0\0\0\x02",
                                               12));
    // The file ends with a big-endian length of 2 followed by the two bytes of the record set at
    // the start of the test.
    EXPECT_EQ(bytes.substr(bytes.size() - 6), std::string("\0\0\0\x02\x07\x07", 6)) << "the print record at the end";
    delete doc;
    EXPECT_EQ(mHost.mApp.mClosed, std::vector<std::string>{path.string()});

    char place[16];
    // The window's place is kept in an extended attribute of the file. Not every file system takes
    // these, so the comparison below is made only if the attribute is there with its 8 bytes.
    const bool placeKept = ::getxattr(path.c_str(), "user.corvane.wLoc.1001", place, sizeof place) == 8;

    FSSpec spec = SpecOf(path);
    // Emptied so that the record seen after the reopening can have come only from the file.
    mHost.mPrintRecord.clear();
    std::unique_ptr<CCorvaneDoc> again(new CCorvaneDoc(nullptr, Parts(), &spec));
    ASSERT_EQ(again->GetSnapList().Count(), 2);
    // The board still holds the ink that was saved as the live page, so opening changes nothing
    // and the document starts clean.
    EXPECT_FALSE(again->IsModified()) << "the file's live page is the board's";
    EXPECT_EQ(again->GetPrintRecord(), (std::vector<UInt8>{7, 7}));
    EXPECT_EQ(mHost.mPrintRecord, (std::vector<UInt8>{7, 7})) << "remembered for the next document";
    if (placeKept) {
        Rect restored;
        again->GetDocWindow()->GetGlobalBounds(restored);
        EXPECT_EQ(restored, moved);
    }
}

TEST_F(CorvaneDoc, AFailedOpenLeavesNoDocumentAndTheBoardUntouched) {
    const fs::path path = mFolder.Path() / "Newer";
    std::string bytes(16, '\0');
    // The first four bytes now read as 13 in big-endian order, where a file saved by this program
    // begins with 12.
    bytes[3] = 13;
    WriteWhole(path, bytes);
    DocTest::Draw(mHost.mBoard.mLive, 500, 500);
    const SInt32 boardChanges = mHost.mBoard.mLive.GetChangeCount();
    // Both lists are counted beforehand. A constructor that throws leaves no object to delete, so
    // it must itself undo its entry in each list.
    const size_t docs = CDoc::mDocList.size();
    const size_t listed = LDocument::sDocumentList.size();

    FSSpec spec = SpecOf(path);
    EXPECT_ANY_THROW(new CCorvaneDoc(nullptr, Parts(), &spec));
    EXPECT_EQ(CDoc::mDocList.size(), docs);
    EXPECT_EQ(LDocument::sDocumentList.size(), listed);
    EXPECT_EQ(mAlerts.mShown.size(), 1u) << "reported once";
    EXPECT_EQ(mHost.mBoard.mLive.GetChangeCount(), boardChanges);

    mHost.mHasBoard = false;
    // Caught by hand rather than with EXPECT_THROW, because the error code is checked as well.
    try {
        new CCorvaneDoc(nullptr, Parts(), nullptr);
        ADD_FAILURE() << "made without a board manager";
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), err_NilPointer);
    }
    EXPECT_EQ(CDoc::mDocList.size(), docs);
}

// The check before the open lesson closes reads the file; the open takes those pages only while the file
// is the one checked: a lesson saved over it in between, or a backup restored, is read as it is now.
TEST_F(CorvaneDoc, AnOpenTakesThePagesOfItsCheckUnlessTheFileChangedSince) {
    std::unique_ptr<CCorvaneDoc> lesson(SavedDoc("Lesson"));
    lesson->GetSnapList().AddSnap(DocTest::InkedPage("first", 1000), -1, msg_SnapAdded);
    lesson->DoSave();
    FSSpec spec = SpecOf(mFolder.Path() / "Lesson");

    std::unique_ptr<CCheckedDocumentFile> checked = CCorvaneDoc::CheckFile(spec);
    // The file read by the check has one snapshot, and this save makes it two. The check is now
    // out of date.
    lesson->GetSnapList().AddSnap(DocTest::InkedPage("second", 3000), -1, msg_SnapAdded);
    lesson->DoSave();
    lesson.reset();
    // An outdated check is not an error: the document reads the file afresh and finds both
    // snapshots. With the checked pages it would have found one.
    std::unique_ptr<CCorvaneDoc> opened(new CCorvaneDoc(nullptr, Parts(), &spec, std::move(checked)));
    EXPECT_EQ(opened->GetSnapList().Count(), 2) << "the file as saved last";
    opened.reset();

    checked = CCorvaneDoc::CheckFile(spec);
    ASSERT_NE(checked, nullptr);
    FSSpec other = SpecOf(mFolder.Path() / "Other");
    fs::copy_file(mFolder.Path() / "Lesson", mFolder.Path() / "Other");
    // The copy has the same bytes but is a different file, so it is refused. That refusal also
    // discards the pages, and so the right file is refused next.
    EXPECT_FALSE(checked->TakeFor(other)) << "another file";
    EXPECT_FALSE(checked->TakeFor(spec)) << "what was read goes with the first answer";

    // Checked again, since the object above has nothing left to give.
    checked = CCorvaneDoc::CheckFile(spec);
    opened = std::make_unique<CCorvaneDoc>(nullptr, Parts(), &spec, std::move(checked));
    ASSERT_EQ(opened->GetSnapList().Count(), 2);
    // The second snapshot also keeps its title and its place in the order.
    EXPECT_EQ(opened->GetSnapList().GetSnaps()[1]->GetStoredTitle(), CString("second"));
    EXPECT_FALSE(opened->IsModified());
}

// The check before the open lesson closes offers a torn save's backup: a
// lesson that holds what the save was to leave is the finished save's (its
// stale mark goes and nothing is asked); a torn one is offered the backup
// rather than refused as damaged, and once restored its pages are the ones
// the check read.
TEST_F(CorvaneDoc, TheCheckOffersATornSavesBackupOnlyForATornLesson) {
    const fs::path path = mFolder.Path() / "Lesson", backup = mFolder.Path() / "Lesson~";
    std::unique_ptr<CCorvaneDoc> lesson(SavedDoc("Lesson"));
    lesson->GetSnapList().AddSnap(DocTest::InkedPage("first", 1000), -1, msg_SnapAdded);
    lesson->DoSave();
    // The older bytes hold one snapshot and the newer bytes two, so the count after opening tells
    // which version was read.
    const std::string older = ReadWhole(path);
    lesson->GetSnapList().AddSnap(DocTest::InkedPage("second", 3000), -1, msg_SnapAdded);
    lesson->DoSave();
    lesson.reset();
    const std::string newer = ReadWhole(path);
    FSSpec spec = SpecOf(path);
    for (const bool torn : {false, true}) {
        SCOPED_TRACE(torn ? "torn" : "whole");
        mAlerts.mShown.clear();
        // Stopped half way through writing the longer lesson over the shorter.
        WriteWhole(path, torn ? newer.substr(0, newer.size() / 2) : newer);
        // Plants a backup with the older bytes, marked as made by a save that was to leave the
        // newer ones. Comparing the lesson with that mark is what separates a finished save from a
        // torn one.
        MarkAsBackupOf(path, backup, older, ::geteuid(), newer);
        std::unique_ptr<CCheckedDocumentFile> checked = CCorvaneDoc::CheckFile(spec);
        ASSERT_NE(checked, nullptr);
        ASSERT_EQ(mAlerts.mShown.size(), torn ? 1u : 0u);
        if (torn) {
            EXPECT_EQ(mAlerts.mShown[0].alertID, 1024);
        }
        // Either way no backup is on offer afterwards, so a later open does not raise the question
        // again.
        EXPECT_EQ(SafeFileWriter::TornWriteBackup(path.string()), "");
        EXPECT_EQ(ReadWhole(path), torn ? older : newer);
        std::unique_ptr<CCorvaneDoc> opened(new CCorvaneDoc(nullptr, Parts(), &spec, std::move(checked)));
        EXPECT_EQ(opened->GetSnapList().Count(), torn ? 1 : 2);
        // The constructor is given the result of the check and must not put the question a second
        // time.
        EXPECT_EQ(mAlerts.mShown.size(), torn ? 1u : 0u) << "asked once";
        // Removed so that the second round starts with only the backup it plants itself.
        fs::remove(backup);
    }
}

TEST_F(CorvaneDoc, EraseAllWithTheProjectorInFrontErasesThePageThatEnabledIt) {
    std::unique_ptr<CCorvaneDoc> doc(new CCorvaneDoc(nullptr, Parts(), nullptr));
    DocTest::Draw(mHost.mBoard.mLive, 500, 500);
    doc->DoSnap();
    CPenList* shown = doc->GetSnapList().GetSnaps()[0];
    // The shown page is owned by the snapshot list, so the source stays valid only while the page
    // is in that list.
    doc->SetActivePageSource([shown] { return shown; });
    mHost.mProjector.mOn = true;
    // The oracle answers whether the application is in front. With the projector on, true gives
    // kMode_ProjectorFront, and false gives kMode_ProjectorBehind further down.
    UFrontProcess::SetOracle([] { return true; });
    ASSERT_EQ(doc->GetProgramMode(), kMode_ProjectorFront);

    ASSERT_TRUE(doc->CanEraseAll());
    doc->DoEraseAll();
    EXPECT_TRUE(shown->GetPens().empty());
    // The board's ink must survive, since the command was aimed at the shown page.
    EXPECT_FALSE(mHost.mBoard.mLive.GetPens().empty());
    EXPECT_FALSE(doc->CanEraseAll()) << "the shown page is empty now";

    UFrontProcess::SetOracle([] { return false; });
    EXPECT_EQ(doc->GetProgramMode(), kMode_ProjectorBehind);
    // Refused although the board has ink: behind another application there is no page for the
    // command to act on.
    EXPECT_FALSE(doc->CanEraseAll());
    // With the projector off the command is aimed at the live board again, and the board still has
    // its first ink.
    mHost.mProjector.mOn = false;
    ASSERT_TRUE(doc->CanEraseAll());
    doc->DoEraseAll();
    EXPECT_TRUE(mHost.mBoard.mLive.GetPens().empty());

    // Snap and erase: the board's ink goes into the list and off the board.
    EXPECT_FALSE(doc->CanSnapEraseAll());
    DocTest::Draw(mHost.mBoard.mLive, 3000, 3000);
    ASSERT_TRUE(doc->CanSnapEraseAll());
    doc->DoSnapEraseAll();
    // The page snapped at the start stays in the list after its ink is erased, so the new one is
    // the second.
    EXPECT_EQ(doc->GetSnapList().Count(), 2);
    EXPECT_FALSE(doc->GetSnapList().GetSnaps()[1]->GetPens().empty());
    EXPECT_TRUE(mHost.mBoard.mLive.GetPens().empty());
}

TEST_F(CorvaneDoc, WithTheProjectorOnSnapshotsAreScreenShotsOrTheAnnotatedPage) {
    RecordingSuper super;
    std::unique_ptr<CCorvaneDoc> doc(new CCorvaneDoc(&super, Parts(), nullptr));
    mHost.mProjector.mOn = true;
    UFrontProcess::SetOracle([] { return false; });
    ASSERT_EQ(doc->GetProgramMode(), kMode_ProjectorBehind);
    EXPECT_TRUE(doc->CanSnap()) << "the screen can always be snapped";
    doc->DoSnap();
    doc->DoScreenShot();
    mHost.mGrabSucceeds = false;
    // This grab is counted but yields null, so the count is three while only two pictures are
    // offered.
    doc->DoSnap();  // no picture: nothing offered
    EXPECT_EQ(mHost.mGrabs, 3);

    // Annotation decides the mode although the oracle still says the application is behind.
    mHost.mProjector.mAnnotating = true;
    ASSERT_EQ(doc->GetProgramMode(), kMode_Annotation);
    doc->DoSnap();
    doc->DoScreenShot();
    EXPECT_EQ(mHost.mGrabs, 3) << "annotation snaps the page, not the screen";
    // In both modes DoSnap sends the command with notes and DoScreenShot the one without. The
    // failed grab has no entry here.
    EXPECT_EQ(super.mCommands, (std::vector<CommandT>{cmd_AddScreenShotWithNotes, cmd_AddScreenShotSnap,
                                                      cmd_SnapActivePageWithNotes, cmd_SnapActivePage}));
    // The document only passes the commands upward. Adding the page, and playing the sound, is
    // left to the commander that obeys them.
    EXPECT_TRUE(doc->GetSnapList().IsEmpty());
    EXPECT_EQ(mSounds.mWaves.size(), 0u);
}

TEST_F(CorvaneDoc, TheSelectionFollowsTheTargetInTheWindowOrTheFullScreenBoard) {
    std::unique_ptr<CCorvaneDoc> doc(new CCorvaneDoc(nullptr, Parts(), nullptr));
    for (SInt32 x : {500, 1500, 2500}) {
        // New ink before each snapshot, because an unchanged board would be refused.
        DocTest::Draw(mHost.mBoard.mLive, x, 500);
        doc->DoSnap();
    }
    const std::vector<CPenList*> snaps = doc->GetSnapList().GetSnaps();
    CPenList* live = &mHost.mBoard.mLive;
    EXPECT_EQ(CCorvaneDoc::FindOwnerDoc(doc->GetDocWindow()), doc.get());
    EXPECT_EQ(CCorvaneDoc::FindOwnerDoc(nullptr), nullptr);
    EXPECT_TRUE(CCorvaneDoc::IsValidCorvaneDocument(doc.get()));
    EXPECT_FALSE(CCorvaneDoc::IsValidCorvaneDocument(nullptr));

    auto* group = new CSnapGroup(doc->GetDocWindow(), nullptr);
    // Deliberately out of the document's order. IdentifySnapSelection returns the group's own
    // order, while GetSnapSelection sorts the pages by their place in the document.
    group->SetGroup({snaps[2], snaps[0]});
    LCommander::SwitchTarget(group);
    SInt32 kind = 0;
    EXPECT_EQ(doc->IdentifySnapSelection(&kind), (std::vector<CPenList*>{snaps[2], snaps[0]}));
    EXPECT_EQ(kind, kSnapSelection_Selected);
    EXPECT_EQ(doc->GetSnapSelection(kSnapSelection_Selected), (std::vector<CPenList*>{snaps[0], snaps[2]}))
        << "the pages to print or publish come in the document's order";
    EXPECT_EQ(doc->GetSnapSelection(kSnapSelection_LivePage), std::vector<CPenList*>{live});
    // The live page comes last, after the snapshots.
    EXPECT_EQ(doc->GetSnapSelection(kSnapSelection_All), (std::vector<CPenList*>{snaps[0], snaps[1], snaps[2], live}));

    // With the target elsewhere the window's latent choice still decides.
    LCommander elsewhere(nullptr);
    LCommander::SwitchTarget(&elsewhere);
    EXPECT_EQ(doc->FindDefaultSnapSelection(), kSnapSelection_Selected);
    LCommander::SwitchTarget(doc->GetDocWindow());
    // With the latent choice cleared and the window itself the target, there is no group to ask.
    // The answer is an empty list and the live page as the kind.
    doc->GetDocWindow()->SetLatentSub(nullptr);
    EXPECT_TRUE(doc->IdentifySnapSelection(&kind).empty()) << "a target of another kind";
    EXPECT_EQ(kind, kSnapSelection_LivePage);

    // In full screen the window's target no longer counts. The page comes from the active page
    // source, and without one it is the live board.
    doc->NoteFullScreenMode(true);
    EXPECT_EQ(doc->IdentifySnapSelection(&kind), std::vector<CPenList*>{live});
    EXPECT_EQ(kind, kSnapSelection_LivePage);
    doc->SetActivePageSource([&] { return snaps[1]; });
    EXPECT_EQ(doc->IdentifySnapSelection(&kind), std::vector<CPenList*>{snaps[1]});
    // A page given by the source counts as a selection, even though no group has selected it.
    EXPECT_EQ(kind, kSnapSelection_Selected);
    doc->NoteFullScreenMode(false);
    // The target is global, so it is cleared before the commanders made in this test are
    // destroyed.
    LCommander::SwitchTarget(nullptr);
}

TEST_F(CorvaneDoc, RevertReadsTheFileAgainIntoAnEmptyListAndLeavesTheDocumentClean) {
    std::unique_ptr<CCorvaneDoc> doc(SavedDoc("Reverted"));
    DocTest::Draw(mHost.mBoard.mLive, 500, 500);
    doc->DoSnap();
    doc->DoSave();
    doc->DoSnap();  // nothing new on the board: refused
    // Added straight to the list, past the check for new ink, so the document now holds one page
    // more than its file.
    doc->GetSnapList().AddSnap(DocTest::InkedPage("unsaved", 3000), -1, msg_SnapAdded);
    ASSERT_EQ(doc->GetSnapList().Count(), 2);
    PageTest::MessageRecorder views(*doc);
    doc->DoRevert();
    EXPECT_EQ(doc->GetSnapList().Count(), 1);
    EXPECT_FALSE(doc->IsModified());
    // The views hear one message for the whole list, then one for the line type, and no separate
    // message for the page read back.
    EXPECT_EQ(views.Numbers(), (std::vector<MessageT>{msg_SnapListChanged, msg_PenLineTypeChanged}));

    // Reopened beside a board with other ink that the user keeps: the file's page becomes a snapshot.
    mHost.mSettings.mGeneral.mKeepBoardContent = true;
    // The board now has ink that the file's live page lacks, and the setting forbids replacing it.
    DocTest::Draw(mHost.mBoard.mLive, 4000, 4000);
    FSSpec spec = SpecOf(mFolder.Path() / "Reverted");
    doc.reset();
    std::unique_ptr<CCorvaneDoc> again(new CCorvaneDoc(nullptr, Parts(), &spec));
    // One snapshot from the file, plus its live page turned into a second. The file does not hold
    // that second one as a snapshot, so the document counts as modified.
    EXPECT_EQ(again->GetSnapList().Count(), 2);
    EXPECT_TRUE(again->IsModified());
}

TEST_F(CorvaneDoc, AutosaveSavesAModifiedFileEveryChosenInterval) {
    mHost.mSettings.mGeneral.mAutoSave = true;
    mHost.mSettings.mGeneral.mAutoSaveMinutes = 5;
    std::unique_ptr<CCorvaneDoc> doc(SavedDoc("Autosaved"));
    // The clock stands still while the document is made and saved, so this is also the tick from
    // which the first interval counts.
    const UInt32 opened = mClock.Ticks();
    DocTest::Draw(mHost.mBoard.mLive, 500, 500);
    ASSERT_TRUE(doc->IsModified());

    // Stops one run short of the deadline, so an autosave that came early would show.
    RunUntil(doc.get(), opened + 18000 - 60);
    EXPECT_TRUE(doc->IsModified());
    // Exactly one more run, the one that falls on the deadline.
    RunUntil(doc.get(), opened + 18000);
    EXPECT_FALSE(doc->IsModified()) << "saved at the deadline";

    DocTest::Draw(mHost.mBoard.mLive, 900, 900);
    // Ten runs after the first autosave the new ink must still be unsaved: the next deadline is
    // 36000 ticks after the opening, not soon after the last.
    RunUntil(doc.get(), opened + 18000 + 600);
    EXPECT_TRUE(doc->IsModified()) << "the next autosave is a whole interval away";
    RunUntil(doc.get(), opened + 36000);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(mAlerts.mShown.empty());
}

TEST_F(CorvaneDoc, AnUntitledDocumentAsksAndItsSecondButtonTurnsAutosaveOff) {
    mHost.mSettings.mGeneral.mAutoSave = true;
    mHost.mSettings.mGeneral.mAutoSaveMinutes = 1;
    std::unique_ptr<CCorvaneDoc> doc(new CCorvaneDoc(nullptr, Parts(), nullptr));
    DocTest::Draw(mHost.mBoard.mLive, 500, 500);
    // The alert sink answers with the second button, which here means no more autosaves.
    mAlerts.mAnswer = 2;
    // One minute after the clock's start at 1000, so the last run falls on the deadline, 4600.
    RunUntil(doc.get(), 1000 + 3600);
    ASSERT_EQ(mAlerts.mShown.size(), 1u);
    EXPECT_EQ(mAlerts.mShown[0].alertID, ALRT_AutoSaveUntitled);
    EXPECT_EQ(mHost.mAttention, 1);
    // The button changes the setting, has the preferences saved once and clears the deadline. The
    // changes themselves stay unsaved.
    EXPECT_FALSE(mHost.mSettings.mGeneral.mAutoSave);
    EXPECT_EQ(mHost.mPrefsSaved, 1);
    EXPECT_EQ(doc->GetTimers().GetAutoSaveDue(), 0u);
    EXPECT_TRUE(doc->IsModified());
    // Three more intervals pass without a second question.
    RunUntil(doc.get(), 1000 + 4 * 3600);
    EXPECT_EQ(mAlerts.mShown.size(), 1u);
}

// At the session's end nothing is asked: a document with a file is saved into it, an untitled one into a new
// file of the recovery folder, this user's alone, which the document then names.
TEST_F(CorvaneDoc, AtTheSessionsEndUnsavedDocumentsAreWrittenWithoutAsking) {
    const fs::path preferences = mFolder.Path() / "prefs";
    FileSystem::SetSpecialFolder(kPreferencesFolderType, preferences.string());
    const fs::path recovered = preferences / "Recovered Documents";
    // The first document's file is still there in the second round, so the same name gets a number
    // before its extension.
    for (const char* name : {"untitled.tvfl", "untitled 1.tvfl"}) {
        std::unique_ptr<CCorvaneDoc> untitled(new CCorvaneDoc(nullptr, Parts(), nullptr));
        // Each round draws again, because the board is shared and its earlier ink has been snapped
        // already.
        DocTest::Draw(mHost.mBoard.mLive, 500, 500);
        untitled->DoSnap();
        ASSERT_TRUE(untitled->IsModified());
        untitled->SaveForSessionEnd();
        EXPECT_FALSE(untitled->IsModified()) << name;
        FSSpec spec;
        // The document now has a file of its own, so later saves have somewhere to go.
        ASSERT_TRUE(untitled->GetFileSpec(&spec)) << name;
        EXPECT_EQ(FileSystem::PathOf(spec), (recovered / name).string());
        EXPECT_GT(fs::file_size(recovered / name), 0u) << name;
    }
    EXPECT_EQ(fs::status(recovered).permissions(), fs::perms::owner_all);

    std::unique_ptr<CCorvaneDoc> lesson(SavedDoc("Lesson"));
    // Taken before the new snapshot, so that growth shows the page reached the lesson's own file
    // and not a recovered copy.
    const auto saved = fs::file_size(mFolder.Path() / "Lesson");
    DocTest::Draw(mHost.mBoard.mLive, 700, 700);
    lesson->DoSnap();
    ASSERT_TRUE(lesson->IsModified());
    lesson->SaveForSessionEnd();
    EXPECT_FALSE(lesson->IsModified());
    EXPECT_GT(fs::file_size(mFolder.Path() / "Lesson"), saved) << "the new snapshot is in the file";
    EXPECT_TRUE(mAlerts.mShown.empty());
    FileSystem::SetSpecialFolder(kPreferencesFolderType, "");
}

// Whatever stands where the recovery folder should, and is not a folder of
// this user's alone, receives nothing: a folder of the user's open to others
// is closed, anything else is set aside (kept) and a private folder takes its
// place, so a link into a shared folder writes nothing there.
TEST_F(CorvaneDoc, ARecoveryFolderThatIsNotPrivateReceivesNothingAndIsReplaced) {
    const fs::path preferences = mFolder.Path() / "prefs", shared = mFolder.Path() / "shared";
    const fs::path recovered = preferences / "Recovered Documents";
    // Each case plants one obstacle at the folder's name. needsRoot marks a case that an ordinary
    // user cannot set up, and setAside tells whether the obstacle should be found under the other
    // name afterwards.
    const struct Case {
        const char* what;
        std::function<void()> plant;
        bool needsRoot;
        bool setAside;
    } cases[] = {
        {"a folder of the user's open to others",
         [&] {
             fs::create_directory(recovered);
             fs::permissions(recovered, fs::perms(0755));
         },
         false, false},
        {"a link to a shared folder", [&] { fs::create_directory_symlink(shared, recovered); }, false, true},
        {"another user's folder",
         [&] {
             fs::create_directory(recovered);
             // A failed ASSERT leaves only this function, not the whole test.
             ASSERT_EQ(::chown(recovered.c_str(), 65534, 65534), 0);
         },
         true, true},
        {"a file", [&] { WriteWhole(recovered, "not a folder"); }, false, true},
    };
    FileSystem::SetSpecialFolder(kPreferencesFolderType, preferences.string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only root may give a folder to another user, so without root that case is passed over.
        if (c.needsRoot && ::geteuid() != 0) continue;
        // Removes a planted link itself and does not follow it, so each case starts from empty
        // folders.
        fs::remove_all(preferences);
        fs::remove_all(shared);
        fs::create_directories(preferences);
        fs::create_directory(shared);
        // Writable by everyone, with the sticky bit, like a system's temporary folder: a write
        // through the link would succeed and be noticed.
        fs::permissions(shared, fs::perms(01777));
        c.plant();
        std::unique_ptr<CCorvaneDoc> untitled(new CCorvaneDoc(nullptr, Parts(), nullptr));
        DocTest::Draw(mHost.mBoard.mLive, 500, 500);
        untitled->DoSnap();
        untitled->SaveForSessionEnd();
        EXPECT_TRUE(fs::is_empty(shared)) << "nothing went into the shared folder";
        // The status is taken without following links, since a link to a folder would otherwise
        // pass for the folder itself.
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(recovered)));
        EXPECT_EQ(fs::status(recovered).permissions(), fs::perms::owner_all);
        EXPECT_TRUE(fs::exists(recovered / "untitled.tvfl"));
        // Again without following links, so that a link set aside is found as the link it is.
        EXPECT_EQ(fs::exists(fs::symlink_status(preferences / "Recovered Documents (not private)")), c.setAside)
            << "what stood there is kept aside";
    }
    FileSystem::SetSpecialFolder(kPreferencesFolderType, "");
}

// A save can fail after the new contents are written, at the rename that puts them in the file's place (here a
// folder stands at the file's name). The changes are then not saved: the lesson stays changed, a close asks
// first (with no one to answer, it stays open), and the session's end keeps them in a recovered copy.
TEST_F(CorvaneDoc, ASaveRefusedAtItsRenameLeavesTheLessonChangedAndTheSessionEndKeepsIt) {
    const fs::path preferences = mFolder.Path() / "prefs";
    FileSystem::SetSpecialFolder(kPreferencesFolderType, preferences.string());
    CCorvaneDoc* lesson = SavedDoc("lesson.tvfl");
    DocTest::Draw(mHost.mBoard.mLive, 700, 700);
    lesson->DoSnap();
    ASSERT_TRUE(lesson->IsModified());
    fs::remove(mFolder.Path() / "lesson.tvfl");
    // A file cannot be renamed over a folder, so the save fails at its last step, with the new
    // contents already written.
    fs::create_directory(mFolder.Path() / "lesson.tvfl");

    // The failure is both shown to the user and thrown to the caller. It must not mark the
    // document as saved.
    EXPECT_THROW(lesson->DoSave(), LException);
    EXPECT_EQ(mAlerts.mShown.size(), 1u) << "the failure is told";
    EXPECT_TRUE(lesson->IsModified()) << "a failed save is no save";
    ASSERT_FALSE(lesson->AttemptClose(false)) << "closed without asking about the changes";

    lesson->SaveForSessionEnd();
    // Taking the notes also empties them, so each note is seen once.
    const std::vector<RecoveredDocuments::SSavedInstead> notes = RecoveredDocuments::TakeNotes();
    ASSERT_EQ(notes.size(), 1u) << "the session's end kept no copy";
    EXPECT_EQ(notes[0].original, (mFolder.Path() / "lesson.tvfl").string());
    EXPECT_GT(fs::file_size(notes[0].copy), 0u);
    // What stood in the way is left as it was: the copy goes elsewhere and the folder is not
    // replaced.
    EXPECT_TRUE(fs::is_directory(mFolder.Path() / "lesson.tvfl"));
    delete lesson;
    FileSystem::SetSpecialFolder(kPreferencesFolderType, "");
}

// A lesson the user may not write (here 0444, refused to root too) is never replaced through its folder. Save
// says it is read-only and offers Save As (which, not taken, saves nothing); an autosave and the session's
// end, which nobody asked for, put the changes into a recovered copy noted with the lesson they belong to.
TEST_F(CorvaneDoc, AReadOnlyLessonIsNotReplacedBySaveAutosaveOrTheSessionEnd) {
    const fs::path preferences = mFolder.Path() / "prefs";
    FileSystem::SetSpecialFolder(kPreferencesFolderType, preferences.string());
    // On for all three cases, but only the autosave case moves the clock, so the timer does not
    // disturb the other two.
    mHost.mSettings.mGeneral.mAutoSave = true;
    mHost.mSettings.mGeneral.mAutoSaveMinutes = 1;
    // asked separates the save the user requested, which must show an alert and fail, from the two
    // that must finish silently with a copy.
    const struct Case {
        const char* what;
        std::function<void(CCorvaneDoc&)> save;
        bool asked;
    } cases[] = {
        {"Save", [](CCorvaneDoc& doc) { EXPECT_THROW(doc.DoSave(), LException); }, true},
        {"autosave", [this](CCorvaneDoc& doc) { RunUntil(&doc, mClock.Ticks() + 3600 + 60); }, false},
        {"the session's end", [](CCorvaneDoc& doc) { doc.SaveForSessionEnd(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mAlerts.mShown.clear();
        const fs::path path = mFolder.Path() / "lesson.tvfl";
        std::unique_ptr<CCorvaneDoc> lesson(SavedDoc("lesson.tvfl"));
        fs::permissions(path, fs::perms(0444));
        const std::string before = ReadWhole(path);
        // Closed and opened again, so that the document meets a file that is read-only from the
        // start.
        lesson.reset();
        FSSpec spec = SpecOf(path);
        lesson = std::make_unique<CCorvaneDoc>(nullptr, Parts(), &spec);
        DocTest::Draw(mHost.mBoard.mLive, 700, 700);
        lesson->DoSnap();
        ASSERT_TRUE(lesson->IsModified());

        c.save(*lesson);
        // Checked in all three cases, by content: the lesson must have the same bytes whichever
        // way the save was attempted.
        EXPECT_EQ(ReadWhole(path), before) << "the read-only lesson was replaced";
        const std::vector<RecoveredDocuments::SSavedInstead> notes = RecoveredDocuments::TakeNotes();
        if (c.asked) {
            ASSERT_EQ(mAlerts.mShown.size(), 1u);
            EXPECT_EQ(mAlerts.mShown[0].alertID, ALRT_ReadOnlyDocument);
            // Alert texts are in Mac Roman and are converted before they are compared with UTF-8.
            EXPECT_EQ(MacRoman::ToUtf8(mAlerts.mShown[0].params[0]), "lesson.tvfl");
            EXPECT_TRUE(lesson->IsModified());
            EXPECT_TRUE(notes.empty());
        } else {
            EXPECT_TRUE(mAlerts.mShown.empty());
            // With its changes in the copy the document counts as saved, so the same changes need
            // not be written again.
            EXPECT_FALSE(lesson->IsModified()) << "the changes are in the copy";
            ASSERT_EQ(notes.size(), 1u);
            EXPECT_EQ(notes[0].original, path.string());
            // The curly quotation marks must survive the conversion from Mac Roman, so they are
            // written as code points.
            EXPECT_EQ(MacRoman::ToUtf8(notes[0].reason), "\u201clesson.tvfl\u201d is read-only.");
            EXPECT_NE(ReadWhole(notes[0].copy), before);
        }
        lesson.reset();
        // Made writable and removed after the document has closed, so the next case can save a new
        // lesson under the same name.
        fs::permissions(path, fs::perms(0644));
        fs::remove(path);
    }
    FileSystem::SetSpecialFolder(kPreferencesFolderType, "");
}

}  // namespace
