/*
 * Sends commands, key presses and board messages to a document and checks the snapshots, the page
 * shown, the menu status and the alerts that follow. The document tests run on a fixture that
 * supplies an open document, its window and the live page. ProjectingDocCommands adds a projector
 * that is on, a recorder for posted keys and a settable answer to whether this program is in
 * front; these are hooked in through setters and have to be unhooked in TearDown. The closing
 * table needs no document: it feeds hand-made facts to the static rule that allows or refuses a
 * board button.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include "APreviousNextHandler.h"
#include "BoardMessages.h"
#include "BoardRequestMessages.h"
#include "CBoardView.h"
#include "CCorvaneCommandDoc.h"
#include "CCorvaneWindow.h"
#include "CPenList.h"
#include "CWhiteboard.h"
#include "CorvaneDocTestSupport.h"
#include "DocumentCommandFixture.h"
#include "DocumentTestSupport.h"
#include "EventPoster.h"
#include "EventPump.h"
#include "Files.h"
#include "MacRoman.h"
#include "MessageCounter.h"
#include "ProjectorFakes.h"
#include "ResourceStore.h"
#include "SnapMessages.h"
#include "UFrontProcess.h"
#include "ViewMessages.h"
#include "WhiteboardMessages.h"

namespace {

// The application has to answer to exactly these numbers, so renumbering a command there makes the
// tests here fail.
constexpr CommandT kSnap = 1519, kSnapAndErase = 1523, kPrevious = 1524, kNext = 1525, kThin = 1543, kMedium = 1544,
                   kFat = 1545, kShowLive = 1546, kEraseAll = 1547;

using DocCommands = AppTest::DocumentCommandFixture;

// Snapping depends on whether the live page differs from what was last snapped, not merely on
// whether it has ink.
TEST_F(DocCommands, SnapIsEnabledByNewInkOnlyAndCopiesTheLivePage) {
    EXPECT_FALSE(Enabled(kSnap)) << "empty live page";
    EXPECT_FALSE(Enabled(kEraseAll));
    DocTest::Draw(Live(), 1000, 1000);
    EXPECT_TRUE(Enabled(kSnap));
    EXPECT_TRUE(mDoc->ProcessCommand(kSnap));
    ASSERT_EQ(SnapCount(), 1);
    EXPECT_TRUE(DocTest::SameInk(*mDoc->GetSnapList().GetSnaps().front(), Live()));
    EXPECT_FALSE(Enabled(kSnap)) << "unchanged since the snapshot";
    // Erasing still has work to do on a page with ink, so this command stays enabled when plain
    // snapping is not.
    EXPECT_TRUE(Enabled(kSnapAndErase));

    mDoc->ProcessCommand(kSnapAndErase);  // nothing new to snap: the page is still erased
    EXPECT_EQ(SnapCount(), 1);
    EXPECT_TRUE(Live().GetPens().empty());
}

TEST_F(DocCommands, EraseAllErasesTheLivePageInWindowMode) {
    DocTest::Draw(Live(), 1000, 1000);
    EXPECT_TRUE(Enabled(kEraseAll));
    mDoc->ProcessCommand(kEraseAll);
    EXPECT_TRUE(Live().GetPens().empty());
    EXPECT_FALSE(Enabled(kEraseAll));
}

// In this mode the command works on the page shown as well as the live page, and its status has to
// look at the same page that it will erase.
TEST_F(DocCommands, WithTheProjectorInFrontEraseAllErasesThePageShownThatEnabledIt) {
    DocTest::Draw(Live(), 1000, 1000);
    mDoc->ProcessCommand(kSnap);
    // Empties the live page, so that the ink which later enables the command can only be that of
    // the snapshot.
    Live().Erase(true);
    mDoc->ProcessCommand(kPrevious);
    // Kept now so that this page can be checked after the command, whatever the window shows by
    // then.
    CPenList* shown = mWindow->GetShownSnap();
    ASSERT_NE(shown, nullptr);

    CFakeProjectorMode projector;
    projector.mOn = true;
    mApp->SetProjector(&projector);
    // The mode is not set by the test but follows from the projector being on. It is asserted
    // first because the expectations below hold only in this mode.
    ASSERT_EQ(mDoc->GetProgramMode(), kMode_ProjectorFront);
    EXPECT_TRUE(Enabled(kEraseAll)) << "the snapshot shown has ink";
    mDoc->ProcessCommand(kEraseAll);
    EXPECT_TRUE(shown->GetPens().empty());
    EXPECT_TRUE(Live().GetPens().empty());
    EXPECT_FALSE(Enabled(kEraseAll));
    mApp->SetProjector(nullptr);
}

// The order walked is first snapshot, second snapshot, live board. Starting at the live board, one
// step back reaches snaps[1] and the next snaps[0], where going back is refused.
TEST_F(DocCommands, PreviousNextAndShowLiveBoardWalkTheSnapshotsThenTheLiveBoard) {
    DocTest::Draw(Live(), 1000, 1000);
    mDoc->ProcessCommand(kSnap);
    DocTest::Draw(Live(), 3000, 1000);
    mDoc->ProcessCommand(kSnap);
    const auto snaps = mDoc->GetSnapList().GetSnaps();

    EXPECT_FALSE(Enabled(kNext)) << "the live board is the end";
    EXPECT_FALSE(Enabled(kShowLive));
    ASSERT_TRUE(Enabled(kPrevious));
    mDoc->ProcessCommand(kPrevious);
    EXPECT_EQ(mWindow->GetShownSnap(), snaps[1]);
    // The left arrow key walks back as well.
    EventRecord key{};
    key.what = keyDown;
    // In a classic Mac OS key event the low byte of the message is the character code, and 28 is
    // the left arrow.
    key.message = 28;
    EXPECT_TRUE(mDoc->HandleKeyPress(key));
    EXPECT_EQ(mWindow->GetShownSnap(), snaps[0]);
    EXPECT_FALSE(Enabled(kPrevious));
    EXPECT_TRUE(Enabled(kNext));
    EXPECT_TRUE(Enabled(kShowLive));

    mDoc->ProcessCommand(kShowLive);
    // A null shown snapshot means that the window shows the live board.
    EXPECT_EQ(mWindow->GetShownSnap(), nullptr);
    EXPECT_TRUE(mWindow->GetMainBoardView()->mLiveBoard);
}

TEST_F(DocCommands, RevertAsksFirstAndCancelKeepsTheUnsavedSnapshots) {
    EXPECT_FALSE(Enabled(cmd_Revert)) << "never saved";
    FSSpec spec;
    // The file does not exist yet, so fnfErr is the expected result; the spec is still filled in
    // and can be saved to.
    ASSERT_EQ(FileSystem::MakeSpec((mHome / "Lesson.tvfl").string(), spec), fnfErr);
    // Gives the document a file without a dialog. Revert needs both a file and a change since the
    // save, and the checks around this line take the two apart.
    mDoc->DoAESave(spec, kCorvaneDocType);
    EXPECT_FALSE(Enabled(cmd_Revert)) << "nothing changed since the save";
    DocTest::Draw(Live(), 1000, 1000);
    mDoc->ProcessCommand(kSnap);
    ASSERT_TRUE(Enabled(cmd_Revert));

    // Answers are button numbers counted from 1, in the order of the button list checked below.
    mAlerts.mAnswer = 2;  // Cancel
    EXPECT_TRUE(mDoc->ProcessCommand(cmd_Revert));
    ASSERT_EQ(mAlerts.mShown.size(), 1u);
    EXPECT_EQ(mAlerts.mShown[0].kind, AlertKind::Caution);
    SAlertTemplate question;
    // The alert request carries only an ID and parameters, so the wording and the buttons are
    // looked up in the alert's template.
    ASSERT_TRUE(ResourceStore::GetAlertTemplate(mAlerts.mShown[0].alertID, question));
    EXPECT_EQ(question.text, "Revert to the last saved version?");
    EXPECT_EQ(question.buttons, (std::vector<std::string>{"Revert", "Cancel"}));
    EXPECT_EQ(question.defaultItem, 2) << "Return keeps the work";
    EXPECT_EQ(mAlerts.mShown[0].params[0], "Lesson.tvfl");
    EXPECT_EQ(SnapCount(), 1);
    EXPECT_TRUE(mDoc->IsModified());

    mAlerts.mAnswer = 1;  // Revert
    mDoc->ProcessCommand(cmd_Revert);
    EXPECT_EQ(mAlerts.mShown.size(), 2u);
    // The file was saved before the snapshot was taken, so going back to it leaves none.
    EXPECT_EQ(SnapCount(), 0);
    EXPECT_FALSE(mDoc->IsModified());
}

TEST_F(DocCommands, SaveAsIntoAFolderThatCannotBeWrittenToNamesTheFolderAndWhy) {
    // The kernel's folder of devices: no one, not even root, makes a file in it.
    const fs::path folder = "/sys";
    const fs::path probe = folder / "corvane-probe";
    // Tries the folder before relying on it. O_EXCL keeps the probe from opening a file that
    // already exists, so the cleanup can only remove one made here.
    const int made = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    // The alert expected below says permission denied, so only EACCES will do. Another failure,
    // such as a read-only file system, skips the test, as does a probe that succeeds.
    if (made >= 0 || errno != EACCES) {
        if (made >= 0) {
            ::close(made);
            ::unlink(probe.c_str());
        }
        GTEST_SKIP() << folder << " is not a folder refused to everyone here";
    }
    ScriptedNavDialogs dialogs;
    dialogs.AnswerSaveAs(folder / "Lesson.tvfl", false);
    // As the menu does it: from the event loop, which also takes the failed save's "already reported".
    UEventPump::PostFrameworkCall([&] { mDoc->ProcessCommand(cmd_SaveAs); });
    ASSERT_TRUE(RunUntil([&] { return !mAlerts.mShown.empty(); }, std::chrono::seconds(10)));
    ASSERT_EQ(mAlerts.mShown.size(), 1u);
    // Alert parameters are in MacRoman, where the curly quotes are single bytes, so they are
    // converted before being compared with the UTF-8 text.
    EXPECT_EQ(MacRoman::ToUtf8(mAlerts.mShown[0].params[0]),
              "The document \u201cLesson.tvfl\u201d could not be saved.");
    EXPECT_EQ(MacRoman::ToUtf8(mAlerts.mShown[0].params[1]),
              "The folder \u201c/sys\u201d cannot be written to: permission denied.");
    EXPECT_FALSE(mDoc->IsSpecified()) << "the document stays untitled";
}

TEST_F(DocCommands, PenWidthCommandsSetTheLineTypeAndMarkIt) {
    mDoc->ProcessCommand(kMedium);
    EXPECT_EQ(mDoc->GetPenLineType(), kPenLineMedium);
    // The document passes the width on to the board, so both have to agree.
    EXPECT_EQ(mApp->GetWhiteboard()->GetPenLineType(), kPenLineMedium);
    // The three widths act as one choice: marking one leaves the other two unmarked.
    EXPECT_EQ(Mark(kThin), noMark);
    EXPECT_EQ(Mark(kMedium), checkMark);
    EXPECT_EQ(Mark(kFat), noMark);
}

// These commands are enabled only when the service behind them is there, so a failure here can
// also mean that the fixture did not install it.
TEST_F(DocCommands, CommandsOfInstalledServicesAreEnabled) {
    for (CommandT command : {1522, 1534}) {
        EXPECT_TRUE(Enabled(command)) << "publishing and mail are installed: " << command;
    }
    for (CommandT command : {cmd_PageSetup, cmd_Print, cmd_PrintOne, 1514}) {
        EXPECT_TRUE(Enabled(command)) << "printing is installed: " << command;
    }
    EXPECT_TRUE(Enabled(1515));
    EXPECT_EQ(Mark(1515), checkMark) << "the normal panel is shown";
}

TEST_F(DocCommands, PaletteToolsSetTheBoardPenOnlyWhenPressedAndLeaveTheZoomTool) {
    MessageCounter colors(msg_GlobalPenColor);
    mApp->AddListener(&colors);
    SInt32 released = 0, pressed = 1;
    // The message parameter points to the button's state. A release is ignored, so that one click
    // on a tool sets the pen once and not twice.
    mDoc->ListenToMessage(kTool_RedPen, &released);
    EXPECT_EQ(colors.mCount, 0);

    // Zoom state 1 is an active zoom tool, which choosing a pen puts away by going to 0. State 3,
    // tried below, is a way of showing the page and has to survive the choice.
    mDoc->SetZoomState(1);
    mDoc->ListenToMessage(kTool_Highlighter, &pressed);
    EXPECT_EQ(colors.mCount, 1);
    EXPECT_EQ(mDoc->GetZoomState(), 0);
    mDoc->SetZoomState(3);
    mDoc->ListenToMessage(kTool_BluePen, &pressed);
    EXPECT_EQ(mDoc->GetZoomState(), 3) << "fit to window stays";
    mApp->RemoveListener(&colors);
}

TEST_F(DocCommands, TheBoardsSnapshotButtonIsRefusedWhileTheLiveBoardIsUnchanged) {
    // The parameter goes both ways: it brings in the button asked about, and the listener sets it
    // to 0 to refuse or leaves it alone to allow.
    SInt32 button = msg_SnapshotButton;
    mDoc->ListenToMessage(msg_AllowButtonMessage, &button);
    EXPECT_EQ(button, 0);
    DocTest::Draw(Live(), 1000, 1000);
    // Set again because the refusal above overwrote it with 0.
    button = msg_SnapshotButton;
    mDoc->ListenToMessage(msg_AllowButtonMessage, &button);
    EXPECT_EQ(button, msg_SnapshotButton);

    // The board manager relays the button as the snapshot tool.
    mApp->GetWhiteboard()->BroadcastMessage(msg_SnapshotTool, nullptr);
    EXPECT_EQ(SnapCount(), 1);
}

// A poster that keeps the keys it was given, for a front program of a given name.
class CKeyRecorder : public AEventPoster {
public:
    // The list is held by reference, so keys stay readable after the recorder is gone and several
    // recorders can add to the same list. The list has to outlive them.
    CKeyRecorder(std::vector<int>& keys, std::string front) : mKeys(keys), mFront(std::move(front)) {}
    void MoveTo(SInt32, SInt32) override {}
    void SetButton(int, bool) override {}
    void PostKey(UInt8 code, bool down) override {
        // Only presses are kept, so a key that is pressed and released gives one entry.
        if (down) mKeys.push_back(code);
    }
    Point GetMouse() override { return Point{0, 0}; }
    bool IsButtonDown() override { return false; }
    std::string FrontProgramName() override { return mFront; }

private:
    std::vector<int>& mKeys;
    std::string mFront;
};

class ProjectingDocCommands : public AppTest::DocumentCommandFixture {
protected:
    // The projector is on before a test starts, so SetFront alone decides between the modes in
    // front and behind.
    void SetUp() override {
        DocumentCommandFixture::SetUp();
        mProjector.mOn = true;
        mApp->SetProjector(&mProjector);
        // The factory captures this fixture, so TearDown has to remove it before the fixture and
        // its key list are destroyed.
        EventPosting::SetFactory([this](std::string&) { return std::make_unique<CKeyRecorder>(mKeys, "impress"); });
        // Called at both ends of a test, so that what the handler remembers is not carried into
        // another test.
        APreviousNextHandler::Forget();
    }
    void TearDown() override {
        APreviousNextHandler::Forget();
        EventPosting::SetFactory(nullptr);
        UFrontProcess::SetOracle(nullptr);
        mApp->SetProjector(nullptr);
        DocumentCommandFixture::TearDown();
    }
    void SetFront(bool front) {
        // Captures the flag by value, because the oracle is asked long after this call has
        // returned.
        UFrontProcess::SetOracle([front] { return front; });
    }
    CFakeProjectorMode mProjector;
    std::vector<int> mKeys;
};

TEST_F(ProjectingDocCommands, BoardButtonsActOnTheProgramInFront) {
    DocTest::Draw(Live(), 1000, 1000);
    mDoc->ProcessCommand(kSnap);
    SetFront(false);
    ASSERT_EQ(mDoc->GetProgramMode(), kMode_ProjectorBehind);

    // Page keys go to the program in front; the snapshots stay where they are.
    mDoc->ListenToMessage(msg_PageDownButton, nullptr);
    mDoc->ListenToMessage(msg_PageUpButton, nullptr);
    // These are Mac virtual key codes: 121 for page down, then 116 for page up, in the order the
    // buttons were pressed.
    EXPECT_EQ(mKeys, (std::vector<int>{121, 116}));
    EXPECT_EQ(mWindow->GetShownSnap(), nullptr);

    // Printing prints the projected screen; showing the board brings this program forward with the live board.
    mDoc->ListenToMessage(msg_PrintButton, nullptr);
    EXPECT_EQ(mProjector.mPrintedScreens, 1);
    CPenList* snap = mDoc->GetSnapList().GetSnaps().front();
    // Leaves the live board first; otherwise the null check below would pass even if the button
    // did nothing.
    mWindow->SelectSnap(snap);
    ASSERT_EQ(mWindow->GetShownSnap(), snap);
    mDoc->ListenToMessage(msg_ShowBoardButton, nullptr);
    EXPECT_EQ(mProjector.mSwitchedHere, 1);
    EXPECT_EQ(mWindow->GetShownSnap(), nullptr);

    // In front, the show-board button goes back to the program this one came in front of.
    SetFront(true);
    mWindow->SelectSnap(snap);
    mDoc->ListenToMessage(msg_ShowBoardButton, nullptr);
    EXPECT_EQ(mProjector.mReturnedToPrevious, 1);
    EXPECT_EQ(mWindow->GetShownSnap(), snap) << "the board stays as it is";

    // While annotating, printing prints the screen too.
    mProjector.mAnnotating = true;
    mDoc->ListenToMessage(FourCC("Prin"), nullptr);
    // Goes from 1 to 2. The program is still in front here, so it is annotating that sends the
    // print button to the projected screen.
    EXPECT_EQ(mProjector.mPrintedScreens, 2);
}

// One row of the table below. The name becomes part of the test's name, so it has to be unique and
// made of letters, digits or underscores.
struct PermissionCase {
    const char* name;
    MessageT button;
    CCorvaneCommandDoc::SButtonFacts facts;
    bool allowed;
};

CCorvaneCommandDoc::SButtonFacts Facts(EProgramMode mode, bool front, bool canGoNext, bool canGoPrevious = false) {
    CCorvaneCommandDoc::SButtonFacts facts;
    facts.mode = mode;
    facts.frontApp = front;
    // Relies on the order of the enum: kMode_ProjectorFront and the modes after it count as
    // projector on. A mode inserted in the wrong place would change these facts without an error.
    facts.projectorOn = mode >= kMode_ProjectorFront;
    facts.canGoNext = canGoNext;
    facts.canGoPrevious = canGoPrevious;
    return facts;
}

class ButtonPermission : public ::testing::TestWithParam<PermissionCase> {};

// The rule is a static function of the button and the facts, so it is tested without an
// application or a window.
TEST_P(ButtonPermission, FollowsTheModeAndThePages) {
    EXPECT_EQ(CCorvaneCommandDoc::AllowsButton(GetParam().button, GetParam().facts), GetParam().allowed);
}

// Related rows differ in few facts, to show which one decides. Page down with no next page is
// refused in front but allowed behind, where the key goes to the other program. For the show-board
// button, canGoNext true stands for a snapshot being shown, since the live board is the end;
// annotating refuses the button even then.
INSTANTIATE_TEST_SUITE_P(
    Table, ButtonPermission,
    ::testing::Values(
        PermissionCase{"PageDownAtTheEndInFront", msg_PageDownButton, Facts(kMode_Window, true, false), false},
        PermissionCase{"PageDownAtTheEndBehind", msg_PageDownButton, Facts(kMode_ProjectorBehind, false, false), true},
        PermissionCase{"PageUpAtTheStartInFront", msg_PageUpButton, Facts(kMode_Window, true, true, false), false},
        PermissionCase{"ToolWithProjectorOff", msg_ToolButton, Facts(kMode_Window, true, false), false},
        PermissionCase{"ToolWithProjectorOn", msg_ToolButton, Facts(kMode_ProjectorFront, true, false), true},
        PermissionCase{"ShowBoardOnTheLiveBoard", msg_ShowBoardButton, Facts(kMode_Window, true, false), false},
        PermissionCase{"ShowBoardOnASnapshot", msg_ShowBoardButton, Facts(kMode_FullScreenBoard, true, true), true},
        PermissionCase{"ShowBoardWithProjector", msg_ShowBoardButton, Facts(kMode_ProjectorFront, true, false), true},
        PermissionCase{"ShowBoardAnnotating", msg_ShowBoardButton, Facts(kMode_Annotation, true, true), false},
        PermissionCase{"PrintAlways", msg_PrintButton, Facts(kMode_Window, true, false), true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
