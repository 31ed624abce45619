/*
 * Drives the whole application through start, use, quit and restart, and checks what it remembers
 * and what it hands to its documents and panes. Start brings it to the initialized step, StartUp
 * leaves the first document pending, and an idle pass then opens or makes it. QuitAndEnd ends the
 * run, so a second Start in the same test sees what the first one saved. The application also
 * installs itself behind static access points such as ViewServices and PageServices, so several
 * tests check that these are empty or back to their former state once it has gone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AlertIDs.h"
#include "AppTestSupport.h"
#include "CBoardHost.h"
#include "CBoardStatusNotifier.h"
#include "CBoardView.h"
#include "CCarbonXSerialPort.h"
#include "CCorvaneDoc.h"
#include "CCorvanePrefs.h"
#include "CCorvaneWindow.h"
#include "CPenList.h"
#include "CProjectorLink.h"
#include "CWhiteboard.h"
#include "CorvaneDocTestSupport.h"
#include "DisplayList.h"
#include "DocumentTestSupport.h"
#include "FifoWatchdog.h"
#include "Files.h"
#include "MacRoman.h"
#include "PageServices.h"
#include "PaneServices.h"
#include "RecoveredDocuments.h"
#include "ResourceStore.h"
#include "TextUtils.h"
#include "Ticks.h"
#include "TouchBoardHost.h"
#include "ViewServices.h"

namespace {

using Step = CCorvaneDocApp::EStartupStep;
using AppTest::AppFixture;

class Startup : public AppFixture {
protected:
    // The one open document, saved under the name.
    FSSpec SaveFrontDocument(const std::string& name) {
        FSSpec spec;
        // fnfErr is the wanted answer here: the spec names a file that does not exist yet, so a
        // name already used in the same test would fail.
        EXPECT_EQ(FileSystem::MakeSpec((mHome / name).string(), spec), fnfErr);
        CCorvaneDoc* doc = CCorvaneDoc::FindFrontDoc();
        // ASSERT_NE cannot be used in a function that returns a value, hence the expectation
        // followed by a test for null.
        EXPECT_NE(doc, nullptr);
        if (doc != nullptr) doc->DoAESave(spec, kCorvaneDocType);
        return spec;
    }
    // Sums up the open documents in one string: the path when exactly one is open and has a file,
    // otherwise a note such as "(2 documents)" or "(untitled)". The count is tested first because
    // front() needs a list that is not empty.
    static std::string OpenDocumentPath() {
        FSSpec spec;
        if (DocumentCount() != 1) return "(" + std::to_string(DocumentCount()) + " documents)";
        auto* doc = dynamic_cast<CCorvaneDoc*>(LDocument::sDocumentList.front());
        if (doc == nullptr || !doc->GetFileSpec(&spec)) return "(untitled)";
        return FileSystem::PathOf(spec);
    }
    // StartUp alone stops at the pending step; the idle pass is what brings the document.
    void StartAndSettle() {
        Start().StartUp();
        Idle();
    }
};

// Built, wired, given its projector and started as the program does it, the application hands the panes of a
// document window every service they read; one left empty reads as "none" and goes unnoticed (board views
// that never hear the projector, a projector button left enabled).
TEST_F(Startup, EveryServiceThatPanesAndDocumentsReadIsFilled) {
    // The steps are taken one by one instead of through Start, so that the projector is in place
    // before Initialize and before the first window is built.
    CCorvaneDocApp& app = Make();
    app.InstallProjector();
    ASSERT_TRUE(app.ReadyToRun());
    app.Initialize();
    app.StartUp();
    Idle();
    CCorvaneDoc* doc = CCorvaneDoc::FindFrontDoc();
    ASSERT_NE(doc, nullptr);
    LPane* list = doc->GetDocWindow()->FindPaneByID(FourCC("ThmL"));
    ASSERT_NE(list, nullptr);
    const SPaneServices& services = PaneServices::Of(list);
    // Compared by address: the pane must reach the application's own table and not a copy that
    // could fall behind it.
    EXPECT_EQ(&services, &app.GetPaneServices()) << "the window hands out the application's services";
    EXPECT_NE(services.mApplication, nullptr);
    EXPECT_NE(services.mClipboard, nullptr);
    EXPECT_NE(services.mExport, nullptr);
    EXPECT_NE(services.mAnnotation, nullptr);
    EXPECT_NE(services.FindViewDoc(list), nullptr) << "the snapshot list would show no document";
    EXPECT_TRUE(services.mDescribeBoardProblem) << "the status strip would not tell why no board works";
    ASSERT_NE(services.mBoardManager, nullptr);
    EXPECT_EQ(services.mBoardManager->GetLivePage(), &app.GetWhiteboard()->GetLivePage());
    ASSERT_NE(services.mSettings, nullptr);
    EXPECT_EQ(services.mSettings->GetPrefsBroadcaster(), app.GetCorvanePrefs())
        << "board views redraw when the preferences change";
    ASSERT_NE(services.mProjector, nullptr);
    EXPECT_NE(services.mProjector->GetBroadcaster(), nullptr) << "views would not hear projector mode change";
    EXPECT_FALSE(services.mProjector->IsProjectorModeOn());
    EXPECT_TRUE(services.mCapabilities.mProjectorSupport);
    EXPECT_TRUE(services.mCapabilities.mBackdropSupport);
    // Pages drawn and read where no window is default to the program's settings and keep their copies there.
    EXPECT_EQ(ViewServices::GetSettingsSource(), services.mSettings);
    EXPECT_NE(PageServices::GetTempFileMaker(), nullptr);
    EXPECT_NE(PageServices::GetPenSettingsSource(), nullptr);
    QuitAndEnd();
    EXPECT_EQ(ViewServices::GetSettingsSource(), nullptr) << "left pointing at the application that went";
}

TEST_F(Startup, ReopensTheDocumentOpenAtQuit) {
    StartAndSettle();
    // The document needs a file before the quit, since one without a file is not remembered.
    const FSSpec saved = SaveFrontDocument("Lesson");
    QuitAndEnd();

    StartAndSettle();
    EXPECT_EQ(OpenDocumentPath(), FileSystem::PathOf(saved));
    QuitAndEnd();
}

TEST_F(Startup, SkipsRememberedFilesThatAreGoneAndMakesANewDocumentWhenNoneOpens) {
    StartAndSettle();
    const FSSpec first = SaveFrontDocument("First");
    QuitAndEnd();
    StartAndSettle();
    // The document open here is First, reopened by the start above. Saving it under another name
    // leaves two files on disk with one document open.
    const FSSpec second = SaveFrontDocument("Second");
    // Both files remembered, the first one then removed.
    mApp->GetCorvanePrefs()->mReopenDocuments = {CFSSpec(first), CFSSpec(second)};
    // Ends the application without the regular quit, which would note the document open at that
    // moment in place of the list set by hand.
    mApp.reset();
    std::filesystem::remove(FileSystem::PathOf(first));

    StartAndSettle();
    EXPECT_EQ(OpenDocumentPath(), FileSystem::PathOf(second));
    QuitAndEnd();

    // The quit above remembered Second alone, so removing it leaves no file to open.
    std::filesystem::remove(FileSystem::PathOf(second));
    StartAndSettle();
    EXPECT_EQ(OpenDocumentPath(), "(untitled)") << "every remembered file is gone";
    QuitAndEnd();
}

TEST_F(Startup, AQuitWithReopeningOffRemembersNothingEvenWhenItIsTurnedOnAgain) {
    StartAndSettle();
    SaveFrontDocument("Lesson");
    mApp->GetCorvanePrefs()->mSettings.mGeneral.mReopenDocuments = false;
    QuitAndEnd();

    Start();
    EXPECT_TRUE(mApp->GetCorvanePrefs()->mReopenDocuments.empty());
    // Switched on between Start, which has read the list, and StartUp, which uses it. If the quit
    // had still written Lesson down and merely ignored it, it would be reopened now.
    mApp->GetCorvanePrefs()->mSettings.mGeneral.mReopenDocuments = true;
    mApp->StartUp();
    Idle();
    EXPECT_EQ(OpenDocumentPath(), "(untitled)");
    QuitAndEnd();
}

TEST_F(Startup, AnUntitledDocumentIsNotRemembered) {
    // The run does have a document, but one without a file that the list could name.
    StartAndSettle();
    QuitAndEnd();
    Start();
    EXPECT_TRUE(mApp->GetCorvanePrefs()->mReopenDocuments.empty());
}

// Walks the startup steps in order: Start ends at Initialized, StartUp moves on to StartupPending
// without a document, and the idle pass reaches DocumentsReady with exactly one.
TEST_F(Startup, WaitsForTheBoardManagerThenMakesOneDocumentShowingTheLivePageAndQuitsInOrder) {
    CCorvaneDocApp& app = Start();
    EXPECT_EQ(app.GetStartupStep(), Step::Initialized);
    EXPECT_EQ(DocumentCount(), 0u);

    app.StartUp();
    EXPECT_EQ(app.GetStartupStep(), Step::StartupPending);
    EXPECT_EQ(DocumentCount(), 0u) << "the document waits for idle time";

    Idle();
    EXPECT_EQ(app.GetStartupStep(), Step::DocumentsReady);
    ASSERT_EQ(DocumentCount(), 1u);
    auto* doc = dynamic_cast<CCorvaneDoc*>(LDocument::sDocumentList.front());
    ASSERT_NE(doc, nullptr);
    auto* window = dynamic_cast<CCorvaneWindow*>(doc->GetDocWindow());
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetMainBoardView(), nullptr);
    EXPECT_TRUE(window->GetMainBoardView()->mLiveBoard);
    EXPECT_EQ(window->GetMainBoardView()->GetPenList(), &app.GetWhiteboard()->GetLivePage());

    // The window takes the keyboard, so the menus ask the document's chain.
    Boolean enabled = false, usesMark = false;
    UInt16 mark = 0;
    Str255 name = {0};
    ASSERT_NE(LCommander::GetTarget(), nullptr);
    // The question goes up the chain from the target until a commander knows the command. As
    // enabled starts out false, true can only come from one that answered.
    LCommander::GetTarget()->ProcessCommandStatus(cmd_Close, enabled, usesMark, mark, name);
    EXPECT_TRUE(enabled) << "Close is the document's";

    // No board is configured, so no active board is seen and projector mode is never asked for.
    Idle();
    EXPECT_EQ(app.GetStartupStep(), Step::DocumentsReady);

    // The path is fetched while the application exists, because its preferences object is gone
    // after QuitAndEnd.
    FSSpec prefsFile;
    ASSERT_TRUE(app.GetCorvanePrefs()->GetFileSpec(prefsFile));
    const std::string prefsPath = FileSystem::PathOf(prefsFile);
    QuitAndEnd();
    EXPECT_EQ(DocumentCount(), 0u);
    EXPECT_TRUE(std::filesystem::exists(prefsPath)) << "the preferences are saved at the end";
    EXPECT_EQ(CCorvaneApp::gApp, nullptr);
}

TEST_F(Startup, ClosingTheLastDocumentEndsTheRun) {
    StartAndSettle();
    ASSERT_EQ(DocumentCount(), 1u);
    // The same idle call is made with a document open and again after the close. Just the second
    // may end the run, which shows that the lack of documents is what ends it.
    Idle();
    EXPECT_FALSE(mApp->IsQuitting()) << "a document is open";
    auto* doc = dynamic_cast<CCorvaneDoc*>(LDocument::sDocumentList.front());
    // The document is new and untouched, so it closes without a question about saving.
    doc->GetDocWindow()->AttemptClose();
    EXPECT_EQ(DocumentCount(), 0u);
    Idle();
    EXPECT_TRUE(mApp->IsQuitting());
}

TEST_F(Startup, AFailedOpenReportsTheErrorAndLeavesTheRunGoingWithADocument) {
    StartAndSettle();
    const std::filesystem::path notes = mHome / "Notes.txt";
    // The temporary stream is destroyed at the end of the statement, so the file is written and
    // closed before it is opened below.
    std::ofstream(notes) << "Shopping: milk, bread, a new whiteboard pen.\n";
    FSSpec spec;
    ASSERT_EQ(FileSystem::MakeSpec(notes.string(), spec), noErr);

    try {
        mApp->OpenDocument(&spec);
    } catch (...) {
        // The failure escapes to the event loop's report, which stays silent for one already shown.
    }
    // An idle pass with no document open would end the run, so the untitled one from the start
    // must have survived the failed open.
    Idle();
    EXPECT_EQ(mAlerts.mShown.size(), 1u);
    EXPECT_FALSE(mApp->IsQuitting());
    EXPECT_EQ(OpenDocumentPath(), "(untitled)");
    QuitAndEnd();
}

TEST_F(Startup, AFileThatCannotBeOpenedIsReportedByNameAndWhatIsWrongWithIt) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    // The binary rows pass their lengths, 8 and 12, to std::string. Without a length the text
    // would stop at the first zero byte, and the data of Future.tvfl, which begins with one, would
    // be empty.
    const std::vector<Case> cases = {
        {"Notes.txt", "Shopping: milk, bread.\n", "It is not a Corvane document."},
        {"Picture.png", std::string("\x89PNG\r\n\x1a\n", 8), "It is not a Corvane document."},
        {"Future.tvfl", std::string("\0\0\0\x0dThnB\0\0\0\0", 12),
         "The data was written by a newer version of Corvane."},
        {"Empty.tvfl", "", "The data is damaged or incomplete."},
    };
    StartAndSettle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(mHome / c.name, std::ios::binary) << c.bytes;
        FSSpec spec;
        ASSERT_EQ(FileSystem::MakeSpec((mHome / c.name).string(), spec), noErr);
        // Alerts of the case before are dropped, so that a count of one below means one alert for
        // this file. The failure has to be both shown and thrown.
        mAlerts.mShown.clear();
        EXPECT_ANY_THROW(mApp->OpenDocument(&spec));
        ASSERT_EQ(mAlerts.mShown.size(), 1u);
        // Alert texts are kept in Mac Roman, where a curly quote is a single byte, so they are
        // converted before being compared with UTF-8.
        EXPECT_EQ(MacRoman::ToUtf8(mAlerts.mShown[0].params[0]),
                  std::string("The document \u201c") + c.name + "\u201d could not be read.");
        EXPECT_EQ(MacRoman::ToUtf8(mAlerts.mShown[0].params[1]), c.message);
    }
    QuitAndEnd();
}

// Another user's read-only FIFO named as a lesson (0444: the open falls back to reading it, as for a lesson
// the user may not write) and a folder: each is refused at once, by name, saying what it is.
TEST_F(Startup, ALessonThatIsNoRegularFileIsRefusedWithoutWaitingOnIt) {
    StartAndSettle();
    const std::filesystem::path fifo = mHome / "Pipe.tvfl";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0444), 0);
    std::filesystem::create_directory(mHome / "Folder.tvfl");
    // Opening a FIFO for reading normally blocks until a writer comes. The watchdog must be in
    // place before the open, so that an open that waits is let go and fails the test instead of
    // hanging it.
    TestSupport::StFifoWatchdog watchdog({fifo});
    for (const std::filesystem::path& file : {fifo, mHome / "Folder.tvfl"}) {
        SCOPED_TRACE(file.string());
        FSSpec spec;
        ASSERT_EQ(FileSystem::MakeSpec(file.string(), spec), noErr);
        mAlerts.mShown.clear();
        EXPECT_ANY_THROW(mApp->OpenDocument(&spec));
        ASSERT_EQ(mAlerts.mShown.size(), 1u);
        EXPECT_EQ(MacRoman::ToUtf8(mAlerts.mShown[0].params[0]),
                  "The document \u201c" + file.filename().string() + "\u201d could not be opened.");
        EXPECT_EQ(MacRoman::ToUtf8(mAlerts.mShown[0].params[1]),
                  "It is not a regular file but a named pipe, a device or a folder.");
    }
    EXPECT_FALSE(watchdog.HadToLetGo()) << "the open waited on the FIFO";
    EXPECT_EQ(OpenDocumentPath(), "(untitled)");
    QuitAndEnd();
}

TEST_F(Startup, AFileThatCannotBeOpenedCostsNothingOfTheOpenLesson) {
    StartAndSettle();
    const FSSpec lessonFile = SaveFrontDocument("Lesson");
    std::string whole;
    {
        std::ifstream in(FileSystem::PathOf(lessonFile), std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Guards the cut below: with fewer than 9 bytes, size() - 9 would wrap round to a huge number
    // and Cut.tvfl would hold the whole lesson.
    ASSERT_GT(whole.size(), 16u);
    CCorvaneDoc* lesson = CCorvaneDoc::FindFrontDoc();
    AppTest::DrawDot(mApp->GetWhiteboard()->GetLivePage());
    // This snapshot exists only in memory. The count of 1 and the modified flag checked after each
    // failure therefore tell whether anything of the open lesson was lost.
    lesson->GetSnapList().AddSnap(DocTest::InkedPage("after the last save", 1000), -1, msg_SnapAdded);
    ASSERT_TRUE(lesson->IsModified());
    const std::vector<std::pair<const char*, std::string>> files = {
        {"Notes.txt", "Shopping: milk, bread.\n"},
        {"Empty.tvfl", ""},
        {"Cut.tvfl", whole.substr(0, whole.size() - 9)},
    };
    ScriptedNavDialogs dialogs;
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        std::ofstream(mHome / name, std::ios::binary) << bytes;
        FSSpec spec;
        ASSERT_EQ(FileSystem::MakeSpec((mHome / name).string(), spec), noErr);
        mAlerts.mShown.clear();
        // An answer is ready in case the question is asked after all; the request would then be
        // recorded and the check on mRequests would fail.
        dialogs.mSaveChangesAnswers = {kNavUserActionDontSaveChanges};
        EXPECT_ANY_THROW(mApp->OpenDocument(&spec));
        EXPECT_EQ(mAlerts.mShown.size(), 1u) << "the failure is told once";
        EXPECT_TRUE(dialogs.mRequests.empty()) << "nobody is asked to save a lesson that stays open";
        ASSERT_EQ(DocumentCount(), 1u);
        // It must be the very same object, since a lesson read again from its file would lack the
        // unsaved snapshot.
        EXPECT_EQ(CCorvaneDoc::FindFrontDoc(), lesson);
        EXPECT_EQ(lesson->GetSnapList().Count(), 1);
        EXPECT_TRUE(lesson->IsModified());
    }

    // A file that opens still takes the lesson's place, after the question.
    dialogs.mSaveChangesAnswers = {kNavUserActionDontSaveChanges};
    FSSpec again;
    // The lesson is copied to another name so that the path at the end tells the newly opened
    // document from the one it replaced.
    std::filesystem::copy_file(FileSystem::PathOf(lessonFile), mHome / "Copy.tvfl");
    ASSERT_EQ(FileSystem::MakeSpec((mHome / "Copy.tvfl").string(), again), noErr);
    mApp->OpenDocument(&again);
    EXPECT_EQ(dialogs.mRequests.size(), 1u);
    EXPECT_EQ(OpenDocumentPath(), (mHome / "Copy.tvfl").string());
    QuitAndEnd();
}

TEST_F(Startup, ANamedPortThatCannotBeOpenedIsToldInTheWindowsStatusLine) {
    const std::filesystem::path port = mHome / "nosuch";
    // A failed ASSERT returns from the test at once, so the clearing is left to a destructor that
    // runs on each way out.
    struct Named {
        ~Named() { CCarbonXSerialPort::SetExtraPortPaths({}); }
    } named;
    CCarbonXSerialPort::SetExtraPortPaths({port.string()});
    StartAndSettle();
    CCorvaneDoc* doc = CCorvaneDoc::FindFrontDoc();
    ASSERT_NE(doc, nullptr);
    LPane* line = doc->GetDocWindow()->FindPaneByID(FourCC("MeSt"));
    ASSERT_NE(line, nullptr);
    const auto shown = [&] {
        Str255 text;
        line->GetDescriptor(text);
        return MacRoman::ToUtf8(PString::ToString(text));
    };
    const std::string expected = "Cannot open " + port.string() + ": no such file or directory";
    EXPECT_EQ(shown(), expected) << "while the board is looked for";
    // One tick past the delay at which the notifier is made. With no board reported by then, the
    // status becomes kRecordBoardRemoved.
    mClock->AdvanceTicks(CCorvaneDocApp::kNotifierDelay + 1);
    Idle();
    ASSERT_EQ(mApp->GetBoardStatus(), kRecordBoardRemoved);
    EXPECT_EQ(shown(), expected) << "in place of a board that was removed";
    CCarbonXSerialPort::SetExtraPortPaths({});
    mApp->SetBoardStatus(kRecordNotResponding);
    // The status number is the index into string list 1004. With no port named any more, the line
    // goes back to the plain text for that status.
    EXPECT_EQ(shown(), ResourceStore::GetIndString(1004, kRecordNotResponding)) << "nothing named is wrong any more";
    QuitAndEnd();
}

TEST_F(Startup, AWindowWithoutAPlaceOfItsOwnOpensInTheMiddleOfItsScreen) {
    FakeDisplayList displays;
    // A Rect lists top, left, bottom and right, so this screen is 1920 wide and 1080 high. It is
    // added before the start because the window is placed while its document is made.
    const GDHandle screen = displays.AddDisplay(Rect{0, 0, 1080, 1920}, true);
    StartAndSettle();
    CCorvaneDoc* doc = CCorvaneDoc::FindFrontDoc();
    ASSERT_NE(doc, nullptr);
    Rect bounds;
    doc->GetDocWindow()->GetGlobalBounds(bounds);
    const Rect& area = screen->gdRect;
    // The two margins may differ by one, since an odd remainder cannot be halved: a window 1001
    // wide on 1920 leaves 919, that is 459 and 460.
    EXPECT_LE(std::abs((bounds.left - area.left) - (area.right - bounds.right)), 1) << "across";
    EXPECT_LE(std::abs((bounds.top - area.top) - (area.bottom - bounds.bottom)), 1) << "down";
    QuitAndEnd();
}

TEST_F(Startup, ADocumentHandedOverWhileStartingIsKeptInPlaceOfANewOneOrTheLastSessions) {
    StartAndSettle();
    // Gives the next start a remembered document, which it must not open in place of the one
    // handed over.
    SaveFrontDocument("Last session");
    QuitAndEnd();
    std::filesystem::copy_file(CORVANE_TEST_DATA "/document/two-snapshots.tvfl", mHome / "Handed.tvfl");
    FSSpec handed;
    ASSERT_EQ(FileSystem::MakeSpec((mHome / "Handed.tvfl").string(), handed), noErr);

    ScriptedNavDialogs dialogs;
    dialogs.mSaveChangesAnswers = {kNavUserActionDontSaveChanges, kNavUserActionDontSaveChanges};
    // StartUp leaves the documents pending, and the handed one is opened in that gap. The idle
    // pass that follows must then neither reopen the last session's document nor make a new one.
    Start().StartUp();
    mApp->OpenDocument(&handed);  // a second start's Open, before the board manager is ready
    Idle();
    ASSERT_EQ(mApp->GetStartupStep(), Step::DocumentsReady);
    EXPECT_EQ(OpenDocumentPath(), FileSystem::PathOf(handed));
    EXPECT_TRUE(dialogs.mRequests.empty()) << "the handed document was closed again";
    QuitAndEnd();
}

TEST_F(Startup, LiveInkIsErasedAtQuitUnlessTheSettingKeepsIt) {
    // The erasing round comes first and leaves the page empty, so the keeping round also starts
    // without ink from an earlier run.
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "keep the board content" : "erase it");
        CCorvaneDocApp& app = Start();
        app.GetCorvanePrefs()->mSettings.mGeneral.mKeepBoardContent = keep;
        CPenList& live = app.GetWhiteboard()->GetLivePage();
        AppTest::DrawDot(live);
        QuitAndEnd();

        CCorvaneDocApp& again = Start();
        // Read after Start alone: the page is already restored at that point, before StartUp and
        // without a document.
        EXPECT_EQ(again.GetWhiteboard()->GetLivePage().GetPens().empty(), !keep);
        QuitAndEnd();
    }
}

// One row gives the status reported before the notifier is made and the status that both the
// program and the notifier must have afterwards.
struct NotifierCase {
    const char* name;
    SInt32 reportedBefore;  // 0: nothing reported
    SInt32 expectedStatus;
};

class StatusNotifier : public AppFixture, public ::testing::WithParamInterface<NotifierCase> {};

TEST_P(StatusNotifier, IsMadeAt660TicksWithTheStatusReportedSoFar) {
    const NotifierCase& c = GetParam();
    CCorvaneDocApp& app = Start();
    if (c.reportedBefore != 0) app.SetBoardStatus(c.reportedBefore);
    // Stops one tick short of the delay, where no notifier may exist yet. The single tick added
    // below must bring it, which fixes the delay exactly.
    mClock->AdvanceTicks(CCorvaneDocApp::kNotifierDelay - 1);
    Idle();
    EXPECT_EQ(app.GetStatusNotifier(), nullptr);
    mClock->AdvanceTicks(1);
    Idle();
    ASSERT_NE(app.GetStatusNotifier(), nullptr);
    EXPECT_EQ(app.GetBoardStatus(), c.expectedStatus);
    EXPECT_EQ(app.GetStatusNotifier()->GetStatus(), c.expectedStatus);

    // Made once: later changes reach the same notifier.
    CBoardStatusNotifier* notifier = app.GetStatusNotifier();
    app.SetBoardStatus(4);
    Idle();
    EXPECT_EQ(app.GetStatusNotifier(), notifier);
    EXPECT_EQ(notifier->GetStatus(), 4);
}

INSTANTIATE_TEST_SUITE_P(Cases, StatusNotifier,
                         ::testing::Values(NotifierCase{"NothingReported", 0, kRecordBoardRemoved},
                                           NotifierCase{"BoardWorking", 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Uses the fixture as a plain test without a parameter, so GetParam must not be called in it.
TEST_F(StatusNotifier, ASuppressionAskedBeforeTheNotifierExistsReachesIt) {
    CCorvaneDocApp& app = Start();
    // There is no notifier yet to take this, so the application has to hold on to the request
    // until the delay is over and then pass it on.
    app.SuppressStatusNotifier(true);
    mClock->AdvanceTicks(CCorvaneDocApp::kNotifierDelay);
    Idle();
    ASSERT_NE(app.GetStatusNotifier(), nullptr);
    EXPECT_TRUE(app.GetStatusNotifier()->IsSuppressed());
}

}  // namespace

TEST_F(Startup, InstallsThePenPreferencesThePictureCopiesFolderAndThePanelLightsSource) {
    CCorvaneDocApp& app = Start();
    // The settings are changed in place and nobody is notified. The new page and
    // CurrentPenSettings can show the new values only by reading them through the source the
    // application installed.
    CPenPrefs& pens = app.GetCorvanePrefs()->mSettings.mPen;
    pens.mCustomColor = RGBColor{0x1234, 0x5678, 0x9ABC};
    pens.mPenSize = 0.25;
    const CPenList page(4000, 3000);
    EXPECT_EQ(page.GetCustomPenColor().green, 0x5678);
    EXPECT_DOUBLE_EQ(PageServices::CurrentPenSettings().mPenSize, 0.25);

    ATempFileMaker* maker = PageServices::GetTempFileMaker();
    ASSERT_NE(maker, nullptr) << "pictures would never get a disk copy";
    std::filesystem::path copy;
    ASSERT_TRUE(maker->CreateTempFile(copy));
    EXPECT_TRUE(std::filesystem::exists(copy));
    // A panel's in-use light follows the live page.
    AppTest::DrawDot(app.GetWhiteboard()->GetLivePage());
    // One dot from DrawDot counts as two positions on the live page.
    EXPECT_EQ(GetTouchBoardHost().LivePagePositionCount(), 2);
    QuitAndEnd();
    EXPECT_EQ(GetTouchBoardHost().LivePagePositionCount(), 0) << "the stand-in again";
    EXPECT_EQ(PageServices::GetTempFileMaker(), nullptr);
    EXPECT_EQ(PageServices::GetPenSettingsSource(), nullptr);
}

TEST_F(Startup, ViewsReadTheDrawingSettingsAndTheBoardStatusOfTheProgramUntilItHasGone) {
    CCorvaneDocApp& app = Start();
    // Set after the start, so the value read through ViewServices shows that views see the current
    // preferences and not a copy made when the program began.
    app.GetCorvanePrefs()->mSettings.mExport.mMaxWidth = 1600;
    EXPECT_EQ(ViewServices::CurrentSettings().mExportWidth, 1600);
    ASSERT_NE(ViewServices::GetSettingsSource(), nullptr);
    EXPECT_EQ(ViewServices::GetSettingsSource()->GetPrefsBroadcaster(), app.GetCorvanePrefs())
        << "board views redraw when the preferences change";
    ASSERT_NE(app.GetPaneServices().mApplication, nullptr);
    app.SetBoardStatus(5);
    EXPECT_EQ(app.GetPaneServices().mApplication->GetBoardStatus(), 5);
    QuitAndEnd();
    EXPECT_EQ(ViewServices::GetSettingsSource(), nullptr);
}

TEST_F(Startup, HandsDocumentsWhatTheyUseOfTheProgramAndTakesItBackAtTheEnd) {
    CCorvaneDocApp& app = Start();
    EXPECT_EQ(app.GetPaneServices().mClipboard, &app.GetScrap()) << "cut and copy put pages there";
    QuitAndEnd();
}

// The program makes every document itself, and hands each what it reads of the program: one opened from its
// file and a new one alike.
TEST_F(Startup, EveryDocumentItMakesHasTheProgramsDocumentHostAndItsPublishing) {
    StartAndSettle();
    SaveFrontDocument("Lesson");
    QuitAndEnd();
    CCorvaneDocApp& app = Start();
    // Installed before StartUp, so that it is there when the idle pass makes the first document.
    app.InstallProjector();
    app.StartUp();
    Idle();
    // Makes sure that the first check looks at a document read from a file. Otherwise both checks
    // would cover a new document and the other path would go untested.
    ASSERT_NE(OpenDocumentPath(), "(untitled)") << "the lesson open at quit is opened again";
    // A failed ASSERT inside the lambda leaves just the lambda, and requires it to return nothing.
    const auto expectMadeByTheProgram = [&app](const char* inWhich) {
        CCorvaneDoc* doc = CCorvaneDoc::FindFrontDoc();
        ASSERT_NE(doc, nullptr) << inWhich;
        EXPECT_EQ(&doc->GetHost(), &app.GetDocumentHost()) << inWhich;
        EXPECT_EQ(doc->HostProjector(), &app.GetProjector()) << inWhich;
        EXPECT_NE(doc->GetPublishing(), nullptr) << inWhich << ": Publish and Mail would stay disabled";
    };
    expectMadeByTheProgram("the opened lesson");
    app.OpenNewDocument();
    ASSERT_EQ(OpenDocumentPath(), "(untitled)");
    expectMadeByTheProgram("a new document");
    QuitAndEnd();
}

// The board engine's input thread asks the projector's host, not the application object: a sample is ink
// while projector mode is off, and the board buttons wait while the projector holds them.
TEST_F(Startup, TheInstalledProjectorAnswersTheBoardEngineUntilTheProgramHasGone) {
    CCorvaneDocApp& app = Start();
    // The address of the host in force before the projector is installed, kept so that the end of
    // the test can check that the very same one is back.
    CBoardHost* const standIn = &GetBoardHost();
    app.InstallProjector();
    CBoardHost& host = GetBoardHost();
    ASSERT_NE(&host, standIn);
    CPenPosition sample{};
    sample.mPenDown = true;
    // False means that the projector did not take the sample for itself, so it remains ink for the
    // board engine.
    EXPECT_FALSE(host.Pen_Interrupt(sample)) << "taken as mouse input with projector mode off";
    EXPECT_FALSE(host.ProjectorIsOn());

    // The same projector seen from the application's side: what is set through this interface must
    // show in the host that the board engine asks.
    AProjectorHost& projectorHost = *app.GetProjectorLink();
    EXPECT_TRUE(host.BoardButtonsEnabled());
    projectorHost.SetBoardButtonsEnabled(false);
    EXPECT_FALSE(host.BoardButtonsEnabled());
    EXPECT_FALSE(projectorHost.GetBoardButtonsEnabled());
    // Still 0 although the buttons were just disabled: the tick noted is that of enabling. After
    // the clock moves on by 100 ticks, the call that enables them again must record the current
    // tick.
    EXPECT_EQ(host.BoardButtonsEnabledTick(), 0u);
    mClock->AdvanceTicks(100);
    projectorHost.SetBoardButtonsEnabled(true);
    EXPECT_TRUE(host.BoardButtonsEnabled());
    EXPECT_EQ(host.BoardButtonsEnabledTick(), TickCount()) << "a press right after the hold ends waits";

    QuitAndEnd();
    EXPECT_EQ(&GetBoardHost(), standIn);
}

// The session ends with the lesson's folder gone (a share unmounted): its
// changes go into a copy among the recovered documents, the lesson's file is
// as it was, and the next start opens the copy and says where the changes are
// and why.
TEST_F(Startup, ASessionEndThatCannotWriteTheLessonKeepsItsChangesInACopyThatTheNextStartTellsOf) {
    namespace fs = std::filesystem;
    const fs::path share = mHome / "share", away = mHome / "share-unmounted";
    fs::create_directory(share);
    StartAndSettle();
    SaveFrontDocument("share/Lesson.tvfl");
    CCorvaneDoc* lesson = CCorvaneDoc::FindFrontDoc();
    ASSERT_NE(lesson, nullptr);
    // Adds a change that is not in the file; without one the session's end would have nothing to
    // rescue.
    lesson->GetSnapList().AddSnap(DocTest::InkedPage("after the last save", 1000), -1, msg_SnapAdded);
    ASSERT_TRUE(lesson->IsModified());
    const std::string before = ReadWhole(share / "Lesson.tvfl");
    // Renaming the folder makes the lesson's own path unreachable, while its bytes can still be
    // read under the other name for the comparison below.
    fs::rename(share, away);

    mApp->EndSession();
    // Destroys the application, so that the StartAndSettle below is a separate run that knows only
    // what was left on disk.
    mApp.reset();
    const fs::path copy = mHome / "config" / "Corvane" / "Recovered Documents" / "Lesson.tvfl";
    ASSERT_TRUE(fs::exists(copy)) << "the changes were written nowhere";
    EXPECT_EQ(ReadWhole(away / "Lesson.tvfl"), before) << "the lesson's own file is as it was";
    // It is not enough that the copy exists: one equal to the last saved state would have lost the
    // snapshot.
    EXPECT_NE(ReadWhole(copy), before);

    // Put up before the start so that it receives the alert of that start. It stays to the end, so
    // a count still at one after the third start shows that nothing was told again.
    RecordingAlertSink alerts;
    StartAndSettle();
    EXPECT_EQ(OpenDocumentPath(), copy.string());
    ASSERT_EQ(alerts.mShown.size(), 1u);
    EXPECT_EQ(alerts.mShown[0].alertID, ALRT_SavedInstead);
    // The alert's parameters are, in order, the lesson's name, the path of the copy, the reason,
    // and the folder the lesson came from.
    EXPECT_EQ(alerts.mShown[0].params[0], "Lesson.tvfl");
    EXPECT_EQ(MacRoman::ToUtf8(alerts.mShown[0].params[1]), copy.string());
    EXPECT_NE(alerts.mShown[0].params[2], "") << "why the file could not take them";
    EXPECT_EQ(MacRoman::ToUtf8(alerts.mShown[0].params[3]), share.string());
    // The copy says what it is, and Save asks where it goes, offering the lesson's own folder and name.
    CCorvaneDoc* recovered = CCorvaneDoc::FindFrontDoc();
    ASSERT_NE(recovered, nullptr);
    Str255 title;
    recovered->GetFirstWindow()->GetDescriptor(title);
    EXPECT_EQ(PString::ToString(title), "Lesson (recovered copy)");
    ScriptedNavDialogs dialogs;
    // Just the request matters here: the dialog must offer the lesson's own folder and name, not
    // those of the copy that is open.
    recovered->ProcessCommand(cmd_Save, nullptr);
    ASSERT_EQ(dialogs.mRequests.size(), 1u) << "Save wrote into the hidden copy unasked";
    EXPECT_EQ(dialogs.mRequests[0].folder, share.string());
    EXPECT_EQ(dialogs.mRequests[0].fileName, "Lesson.tvfl");
    QuitAndEnd();

    StartAndSettle();
    EXPECT_EQ(alerts.mShown.size(), 1u) << "told once";
    QuitAndEnd();
}

// Many lessons kept in copies (a class's share gone at the session's end) are told in one alert that lists
// them, not one alert each; the first copy opens.
TEST_F(Startup, ManyRecoveredCopiesAreToldInOneAlertThatListsThem) {
    namespace fs = std::filesystem;
    // Copies of a lesson this board wrote open unchanged, so the quit below asks nothing.
    StartAndSettle();
    const std::string written = FileSystem::PathOf(SaveFrontDocument("Written.tvfl"));
    QuitAndEnd();
    std::vector<std::string> copies;
    for (int i = 0; i < 12; ++i) {
        const std::string name = "Lesson " + std::to_string(i);
        FSSpec copy;
        ASSERT_TRUE(RecoveredDocuments::NewFile(name, copy));
        const std::string path = FileSystem::PathOf(copy);
        // copy_file fails when the target exists, so NewFile must give a name that is free and
        // leave the file itself to be made.
        fs::copy_file(written, path);
        // Each note holds the copy's path, the lesson's own path and the reason; the next start
        // builds its alert from such notes.
        ASSERT_TRUE(RecoveredDocuments::NoteSavedInstead(
            {path, (mHome / "share" / (name + ".tvfl")).string(), "The folder was gone."}));
        copies.push_back(path);
    }
    // Put in plain text order, where "Lesson 10" comes before "Lesson 2". The first copy in this
    // order is the one expected in the list and as the open document.
    std::sort(copies.begin(), copies.end());
    fs::remove(written);  // else the next start reopens it instead of a copy

    RecordingAlertSink alerts;
    StartAndSettle();
    ASSERT_EQ(alerts.mShown.size(), 1u);
    EXPECT_EQ(alerts.mShown[0].alertID, ALRT_SavedInsteadList);
    EXPECT_EQ(alerts.mShown[0].params[0], "12");
    const std::string list = MacRoman::ToUtf8(alerts.mShown[0].params[1]);
    EXPECT_NE(list.find(copies[0]), std::string::npos) << list;
    // With 12 copies noted, "and 2 more" means that ten are listed and the rest are just counted.
    EXPECT_NE(list.find("and 2 more"), std::string::npos) << list;
    EXPECT_EQ(OpenDocumentPath(), copies[0]);
    QuitAndEnd();
}
