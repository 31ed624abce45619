/*
 * Drives a document's full-screen mode with commands, key presses and synthetic events on two fake
 * displays, and checks which windows show, where they stand and which page they present. The
 * FullScreen fixture holds the displays and the shared state checks; derived fixtures add the ways
 * of leaving, the ways of returning to the window, and a fake projector installed in the
 * application. Pages pass from the window to the full-screen board on entry and back again on
 * leaving, so many tests compare page pointers across that switch. The displays must exist before
 * the document is set up, and the projector is detached before it is torn down.
 */
#include <gtest/gtest.h>

#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "CBoardView.h"
#include "CCorvaneCommandDoc.h"
#include "CCorvaneSettings.h"
#include "CCorvaneToolbar.h"
#include "CCorvaneWindow.h"
#include "CFullBoardScreen.h"
#include "CPenList.h"
#include "CSnapListView.h"
#include "CSnapPane.h"
#include "CWhiteboard.h"
#include "CorvaneDocTestSupport.h"
#include "DisplayList.h"
#include "DocumentCommandFixture.h"
#include "EventPump.h"
#include "Events.h"
#include "FrameworkMessages.h"
#include "LDialogBox.h"
#include "LPeriodical.h"
#include "MessageCounter.h"
#include "ProjectorFakes.h"
#include "SnapMessages.h"
#include "UFrontProcess.h"

namespace {

// Command numbers as the document's ProcessCommand takes them. Some carry a parameter here: kOn a
// display handle, kTemporarySnap a picture handle.
constexpr CommandT kOn = 1505, kToggle = 1506, kOff = 1507, kNormalPanel = 1515, kSnapListPanel = 1516,
                   kSelectionPanel = 1517, kShowCurrent = 1518, kSnap = 1519, kPrevious = 1524, kLeaveAnnotation = 1538,
                   kTemporarySnap = 2515, kShowLiveBoard = 1546;

// A projector that presents on a display of its own and can be made to refuse leaving.
class PresentingProjector : public CFakeProjectorMode {
public:
    bool IsSpotlighting() const override { return mSpotlight; }
    GDevice* GetScreen() const override { return mScreen; }
    // Counts the request and answers with mEndsSomething. True means the projector used the
    // request up to end something of its own, so the document stays in full screen; false lets it
    // leave.
    bool ReturnFromAnnotation(bool) override {
        ++mReturns;
        return mEndsSomething;
    }
    // Keeps the whole sequence, so a test can check the order and catch a repeated call as well as
    // the last value.
    void NotifyScreenMode(bool fullScreen) override { mScreenModes.push_back(fullScreen); }

    bool mSpotlight = false;
    GDevice* mScreen = nullptr;
    // What ReturnFromAnnotation answers; false by default, so a plain fake doesn't hold the
    // document in full screen.
    bool mEndsSomething = false;
    int mReturns = 0;
    std::vector<bool> mScreenModes;
};

// Base fixture with a main display and a second one to its right. The tests here run without a
// projector unless a derived fixture installs one.
class FullScreen : public AppTest::DocumentCommandFixture {
protected:
    void SetUp() override {
        // Rect takes top, left, bottom, right, so the main display is 1024 wide and 768 high, and
        // the second is 800 by 600 starting at x = 1024. Both are added before the base SetUp so
        // that the document's windows find them.
        mMain = mDisplays.AddDisplay(Rect{0, 0, 768, 1024}, true);
        mSecond = mDisplays.AddDisplay(Rect{0, 1024, 600, 1824}, false);
        DocumentCommandFixture::SetUp();
    }
    void TearDown() override {
        // The projector belongs to a derived fixture, so the application lets go of it before the
        // base class takes the document down.
        mApp->SetProjector(nullptr);
        DocumentCommandFixture::TearDown();
    }
    // Hands the key straight to the document instead of dispatching an event through the
    // application. The result tells whether the key was handled.
    bool Escape() {
        EventRecord key{};
        key.what = keyDown;
        key.message = char_Escape;
        return mDoc->HandleKeyPress(key);
    }
    static Rect Bounds(const LWindow& window) {
        Rect r;
        window.GetGlobalBounds(r);
        return r;
    }
    static std::string Text(const Rect& r) {
        return std::to_string(r.top) + "," + std::to_string(r.left) + "," + std::to_string(r.bottom) + "," +
               std::to_string(r.right);
    }
    // Full screen as the user sees it: the board and the toolbar shown, the window hidden, and the commands' state.
    void ExpectFullScreen(bool on) {
        // The board is made on the first entry, so this helper works only after one, even when
        // called with false. ASSERT_NE ends just this helper on failure, not the calling test.
        CFullBoardScreen* board = mDoc->GetFullBoardScreen();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(mDoc->IsFullScreen(), on);
        EXPECT_EQ(board->IsVisible(), on);
        EXPECT_EQ(mDoc->GetToolbar()->IsVisible(), on);
        EXPECT_EQ(mWindow->IsVisible(), !on);
        // This mode holds without a projector. With one switched on the mode is
        // kMode_ProjectorFront, so the projector tests make their own checks instead of calling
        // this helper.
        EXPECT_EQ(mDoc->GetProgramMode(), on ? kMode_FullScreenBoard : kMode_Window);
        EXPECT_EQ(Enabled(kOn), !on);
        // The toggle stays enabled in both states and shows the state by its check mark, while the
        // on and off commands take turns being enabled.
        EXPECT_TRUE(Enabled(kToggle));
        EXPECT_EQ(Mark(kToggle), on ? checkMark : noMark);
        EXPECT_EQ(Enabled(kOff), on);
        EXPECT_EQ(Enabled(kLeaveAnnotation), on);
        // In full screen no window panel counts as chosen. Which one is marked after leaving
        // depends on the way out, so that is left to the LeavingFullScreen cases.
        if (on) {
            for (CommandT panel : {kNormalPanel, kSnapListPanel, kSelectionPanel}) EXPECT_EQ(Mark(panel), noMark);
        }
    }

    // Two snapshots of the live page, the window showing the second.
    std::vector<CPenList*> TwoSnapshotsTheSecondShown() {
        DocTest::Draw(Live(), 1000, 1000);
        mDoc->ProcessCommand(kSnap);
        DocTest::Draw(Live(), 3000, 1000);
        mDoc->ProcessCommand(kSnap);
        // One step back from the live page lands on the newest snapshot, snaps[1]; a further step
        // would reach snaps[0].
        mDoc->ProcessCommand(kPrevious);
        return mDoc->GetSnapList().GetSnaps();
    }

    FakeDisplayList mDisplays;
    // Handles returned by AddDisplay in SetUp; tests pass them as command parameters and compare
    // window bounds with their gdRect.
    GDHandle mMain = nullptr;
    GDHandle mSecond = nullptr;
};

TEST_F(FullScreen, TheToggleCommandEntersOnTheWindowsDisplayAndLeavesAgain) {
    EXPECT_TRUE(Enabled(kOn));
    EXPECT_FALSE(Enabled(kOff));
    EXPECT_EQ(Mark(kToggle), noMark);
    EXPECT_EQ(mDoc->GetFullBoardScreen(), nullptr) << "made on the first entry only";

    EXPECT_TRUE(mDoc->ProcessCommand(kToggle));
    ExpectFullScreen(true);
    CFullBoardScreen* board = mDoc->GetFullBoardScreen();
    // The board must match the display's full rectangle, with no strip left for a menu bar.
    const Rect covered = Bounds(*board);
    EXPECT_TRUE(EqualRect(&covered, &mMain->gdRect)) << Text(covered);
    // The toolbar stands in the display's top-right corner.
    const Rect bar = Bounds(*mDoc->GetToolbar());
    // The toolbar's top is 20 below the display's top and its right edge 5 short of the display's
    // right: 1024 - 5 = 1019.
    EXPECT_EQ(bar.top, 20) << Text(bar);
    EXPECT_EQ(bar.right, 1019) << Text(bar);
    EXPECT_GT(bar.right - bar.left, bar.bottom - bar.top) << "the preferences ask for a horizontal toolbar";
    EXPECT_EQ(board->GetToolbar(), mDoc->GetToolbar());

    EXPECT_TRUE(mDoc->ProcessCommand(kToggle));
    ExpectFullScreen(false);
    EXPECT_EQ(mDoc->GetFullBoardScreen(), board) << "kept for the next time";
    // The three are the document window, the board and the toolbar; the last two are hidden now
    // but still exist.
    EXPECT_EQ(mDoc->GetWindowCount(), 3);
}

TEST_F(FullScreen, TheToolbarGoesWhileAnotherProgramIsInFrontAndComesBack) {
    ASSERT_TRUE(mDoc->ProcessCommand(kToggle));
    ASSERT_TRUE(mDoc->GetToolbar()->IsVisible());
    EventRecord away{};
    away.what = osEvt;
    // The event kind sits in the top byte of the message. With resumeFlag left clear this is a
    // suspend: another program comes to the front.
    away.message = suspendResumeMessage << 24;
    mApp->DispatchEvent(away);
    EXPECT_FALSE(mDoc->GetToolbar()->IsVisible());
    EXPECT_TRUE(mDoc->GetFullBoardScreen()->IsVisible()) << "the board itself stays";
    EventRecord back = away;
    // The same message with resumeFlag set is a resume.
    back.message |= resumeFlag;
    mApp->DispatchEvent(back);
    EXPECT_TRUE(mDoc->GetToolbar()->IsVisible());
}

TEST_F(FullScreen, TheOnCommandTakesTheDisplayItIsGiven) {
    // The parameter overrides the choice of the window's own display, which the toggle test shows
    // to be the main one.
    ASSERT_TRUE(mDoc->ProcessCommand(kOn, mSecond));
    ExpectFullScreen(true);
    const Rect covered = Bounds(*mDoc->GetFullBoardScreen());
    EXPECT_TRUE(EqualRect(&covered, &mSecond->gdRect)) << Text(covered);
    EXPECT_EQ(mDoc->GetToolbar()->GetDisplay(), mSecond);
    // The same 5 pixel margin on the second display: 1824 - 5 = 1819.
    EXPECT_EQ(Bounds(*mDoc->GetToolbar()).right, 1819);

    mDoc->ProcessCommand(kOn, mMain);  // already in full screen: nothing moves
    const Rect still = Bounds(*mDoc->GetFullBoardScreen());
    EXPECT_TRUE(EqualRect(&still, &mSecond->gdRect)) << Text(still);
}

// One way out of full screen and the panel the window must show after it.
struct LeaveCase {
    const char* name;
    CommandT command;  // 0: the Escape key
    int panel;         // the panel shown afterwards: 1 normal, 2 selection, 3 snapshot list
};

class LeavingFullScreen : public FullScreen, public ::testing::WithParamInterface<LeaveCase> {};

// Each way must bring the window back, and exactly one of the three panels may be current. The
// panel commands leave full screen and switch the panel in a single step.
TEST_P(LeavingFullScreen, ShowsTheWindowAgainFirst) {
    ASSERT_TRUE(mDoc->ProcessCommand(kToggle));
    if (GetParam().command == 0) {
        EXPECT_TRUE(Escape());
    } else {
        EXPECT_TRUE(mDoc->ProcessCommand(GetParam().command));
    }
    ExpectFullScreen(false);
    EXPECT_EQ(mWindow->IsNormalPanel(), GetParam().panel == 1);
    EXPECT_EQ(mWindow->IsSelectionPanel(), GetParam().panel == 2);
    EXPECT_EQ(mWindow->IsSnapListPanel(), GetParam().panel == 3);
    // The menu mark must agree with the panel the window reports, so the panel number is turned
    // back into its command.
    const CommandT marked = GetParam().panel == 1   ? kNormalPanel
                            : GetParam().panel == 2 ? kSelectionPanel
                                                    : kSnapListPanel;
    EXPECT_EQ(Mark(marked), checkMark);
}

INSTANTIATE_TEST_SUITE_P(Ways, LeavingFullScreen,
                         ::testing::Values(LeaveCase{"OffCommand", kOff, 1}, LeaveCase{"EscapeKey", 0, 1},
                                           LeaveCase{"LeaveAnnotationWithoutProjector", kLeaveAnnotation, 1},
                                           LeaveCase{"NormalPanel", kNormalPanel, 1},
                                           LeaveCase{"SnapListPanel", kSnapListPanel, 3},
                                           LeaveCase{"SelectionPanel", kSelectionPanel, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FullScreen, EscapeOutsideFullScreenIsLeftToTheCommandersAbove) {
    // The result is not checked, because outside full screen it depends on the commanders above.
    // What counts is that the key neither enters full screen nor creates the board.
    Escape();
    EXPECT_FALSE(mDoc->IsFullScreen());
    EXPECT_EQ(mDoc->GetFullBoardScreen(), nullptr);
}

TEST_F(FullScreen, TheActivePageIsTheOneTheFullScreenBoardShows) {
    const auto snaps = TwoSnapshotsTheSecondShown();
    ASSERT_EQ(mWindow->GetShownSnap(), snaps[1]);

    mDoc->ProcessCommand(kToggle);
    CBoardView* view = mDoc->GetFullBoardScreen()->GetBoardView();
    EXPECT_EQ(view->GetPenList(), snaps[1]) << "the board takes over what the window showed";
    EXPECT_EQ(&mDoc->GetActivePenList(), snaps[1]);
    SInt32 kind = 0;
    // The selection follows the active page: a snapshot on the board is reported as selected, and
    // the live page gets a kind of its own further down.
    EXPECT_EQ(mDoc->IdentifySnapSelection(&kind), std::vector<CPenList*>{snaps[1]});
    EXPECT_EQ(kind, kSnapSelection_Selected);

    mDoc->ProcessCommand(kPrevious);
    EXPECT_EQ(&mDoc->GetActivePenList(), snaps[0]) << "the board follows the pages stepped through";
    // Leaves the snapshots for the live page; the view's flag, the active page and the selection
    // must all change together.
    mDoc->ProcessCommand(kShowCurrent);
    EXPECT_TRUE(view->mLiveBoard);
    EXPECT_EQ(&mDoc->GetActivePenList(), &Live());
    EXPECT_EQ(mDoc->IdentifySnapSelection(&kind), std::vector<CPenList*>{&Live()});
    EXPECT_EQ(kind, kSnapSelection_LivePage);

    // Back in the window, the window's board view decides again.
    mDoc->ProcessCommand(kPrevious);
    mDoc->ProcessCommand(kToggle);
    EXPECT_EQ(&mDoc->GetActivePenList(), mWindow->GetMainBoardView()->GetPenList());
}

TEST_F(FullScreen, LeavingShowsInTheWindowThePageTheFullScreenBoardShowed) {
    const auto snaps = TwoSnapshotsTheSecondShown();
    ASSERT_EQ(mWindow->GetShownSnap(), snaps[1]);

    mDoc->ProcessCommand(kToggle);
    mDoc->ProcessCommand(kShowCurrent);
    ASSERT_TRUE(mDoc->GetFullBoardScreen()->GetBoardView()->mLiveBoard);
    mDoc->ProcessCommand(kToggle);
    // A null shown snapshot means that the window presents the live board.
    EXPECT_EQ(mWindow->GetShownSnap(), nullptr) << "the live board, as full screen showed it";
    EXPECT_TRUE(mWindow->GetMainBoardView()->mLiveBoard);

    mDoc->ProcessCommand(kToggle);
    mDoc->ProcessCommand(kPrevious);
    // Read before leaving, so the window is compared with what the board showed at that moment and
    // not with a later state.
    const CPenList* shown = mDoc->GetFullBoardScreen()->GetBoardView()->GetPenList();
    mDoc->ProcessCommand(kToggle);
    EXPECT_EQ(mWindow->GetShownSnap(), shown);
}

// Closes each modal dialog at its first pass, as a user pressing Escape.
struct DialogCloser : LPeriodical {
    // Registering as a repeater gets SpendTime called while a modal dialog runs its own loop.
    // Without that, the command that opened the dialog would wait for a user.
    DialogCloser() { StartRepeating(); }
    void SpendTime(const EventRecord&) override {
        for (LWindow* window : LWindow::GetWindowList()) {
            // The window list also holds the document's windows; the cast and the visibility check
            // leave those and hidden dialogs alone.
            if (auto* dialog = dynamic_cast<LDialogBox*>(window); dialog != nullptr && dialog->IsVisible()) {
                ++mClosed;
                dialog->AttemptClose();
            }
        }
    }
    // Lets the test prove that a dialog really opened, and only once; otherwise a command that did
    // nothing would pass unnoticed.
    int mClosed = 0;
};

// How the window can be left and come back to the front with the live board chosen.
struct ReturnCase {
    const char* name;
    bool liveInFullScreen;  // the live board chosen on the full-screen board, not in the window
    CommandT leave;         // 0: Escape; cmd_Preferences: a dialog opened and closed, no full screen
};

// Runs the ways of leaving the window and returning to it, and adds a helper that clicks a
// thumbnail as a user would.
class ReturningToTheWindow : public FullScreen, public ::testing::WithParamInterface<ReturnCase> {
protected:
    // A press on the snapshot's thumbnail, released where it was.
    void ClickThumbnail(CSnapPane& pane) {
        Rect frame;
        pane.CalcPortFrameRect(frame);
        SMouseDownEvent click;
        // A point 20 pixels in from the frame's top-left corner, in port coordinates.
        click.wherePort = Point{SInt16(frame.top + 20), SInt16(frame.left + 20)};
        click.macEvent.what = mouseDown;
        click.macEvent.where = click.wherePort;
        // Converts the event's point in place to global coordinates, while wherePort keeps the
        // port ones; the click carries both.
        mWindow->PortToGlobalPoint(click.macEvent.where);
        // Reports the button as already up at the same spot before the click is handled, so
        // tracking ends at once and no drag begins.
        UEventPump::NoteMouse(click.macEvent.where, false);
        mWindow->Click(click);
    }
};

// The click leaves a thumbnail highlighted, and the live board is then chosen by command. When the
// window comes back to the front, the old highlight must not bring its snapshot back.
TEST_P(ReturningToTheWindow, ShowsTheLiveBoardChosenWhileAThumbnailWasHighlighted) {
    DocTest::Draw(Live(), 1000, 1000);
    mDoc->ProcessCommand(kSnap);
    auto* list = dynamic_cast<CSnapListView*>(mWindow->FindPaneByID(FourCC("ThmL")));
    ASSERT_NE(list, nullptr);
    ClickThumbnail(*list->GetSnapPanes().at(0));
    ASSERT_EQ(mWindow->GetShownSnap(), Snaps()[0]);

    const ReturnCase& way = GetParam();
    // The live board is chosen either on the full-screen board or in the window beforehand. In the
    // second case full screen follows, except for the preferences case, which stays in the window.
    if (way.liveInFullScreen) {
        mDoc->ProcessCommand(kToggle);
        mDoc->ProcessCommand(kShowLiveBoard);
    } else {
        mDoc->ProcessCommand(kShowLiveBoard);
        ASSERT_EQ(mWindow->GetShownSnap(), nullptr);
        if (way.leave != cmd_Preferences) mDoc->ProcessCommand(kToggle);
    }
    if (way.leave == cmd_Preferences) {
        // Must exist before the command, which returns only once the dialog has been closed.
        DialogCloser user;
        mApp->ProcessCommand(cmd_Preferences);
        ASSERT_EQ(user.mClosed, 1) << "the preferences came";
    } else if (way.leave == 0) {
        ASSERT_TRUE(Escape());
    } else {
        mDoc->ProcessCommand(way.leave);
    }
    ASSERT_FALSE(mDoc->IsFullScreen());
    EXPECT_EQ(mWindow->GetShownSnap(), nullptr) << "the window went back to the snapshot";
    EXPECT_EQ(mWindow->GetMainBoardView()->GetPenList(), &Live()) << "new ink shows in the main view";
    SInt32 kind = 0;
    EXPECT_EQ(mDoc->IdentifySnapSelection(&kind), std::vector<CPenList*>{&Live()});
    EXPECT_EQ(kind, kSnapSelection_LivePage);
}

INSTANTIATE_TEST_SUITE_P(Ways, ReturningToTheWindow,
                         ::testing::Values(ReturnCase{"FullScreenEscape", false, 0},
                                           ReturnCase{"FullScreenWindowButton", false, kOff},
                                           ReturnCase{"LiveChosenInFullScreen", true, 0},
                                           ReturnCase{"PreferencesDialog", false, cmd_Preferences}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FullScreen, AChangedToolbarOrientationReplacesTheToolbarAndKeepsItsVisibility) {
    // A reference to the application's own settings, so a change takes effect at once; the
    // document learns of it through the message sent by hand.
    CGeneralPrefs& general = mApp->GetSettings().mGeneral;
    mDoc->ListenToMessage(msg_PrefsChanged, nullptr);  // no toolbar yet: nothing to replace
    EXPECT_EQ(mDoc->GetToolbar(), nullptr);

    mDoc->ProcessCommand(kOn, mSecond);
    CCorvaneToolbar* horizontal = mDoc->GetToolbar();
    mDoc->ListenToMessage(msg_PrefsChanged, nullptr);
    EXPECT_EQ(mDoc->GetToolbar(), horizontal) << "the orientation did not change";

    // False asks for a vertical toolbar, true for a horizontal one.
    general.mToolbarOrientation = false;
    mDoc->ListenToMessage(msg_PrefsChanged, nullptr);
    // The message replaces the toolbar window, so the pointer has to be fetched anew; the earlier
    // one is not used after this point.
    CCorvaneToolbar* vertical = mDoc->GetToolbar();
    ASSERT_NE(vertical, nullptr);
    EXPECT_TRUE(vertical->IsVisible());
    // The board keeps its own pointer to the toolbar, which must move to the new one too.
    EXPECT_EQ(mDoc->GetFullBoardScreen()->GetToolbar(), vertical);
    const Rect bar = Bounds(*vertical);
    EXPECT_LT(bar.right - bar.left, bar.bottom - bar.top) << Text(bar);
    EXPECT_EQ(bar.top, 20) << "zoomed on the display the old one stood on: " << Text(bar);
    EXPECT_EQ(bar.right, 1819) << Text(bar);
    EXPECT_EQ(mDoc->GetWindowCount(), 3) << "the old toolbar is gone";

    mDoc->ProcessCommand(kOff);
    general.mToolbarOrientation = true;
    mDoc->ListenToMessage(msg_PrefsChanged, nullptr);
    const Rect again = Bounds(*mDoc->GetToolbar());
    EXPECT_GT(again.right - again.left, again.bottom - again.top) << Text(again);
    EXPECT_FALSE(mDoc->GetToolbar()->IsVisible()) << "a hidden toolbar is replaced by a hidden one";

    mDoc->ProcessCommand(kOn, mSecond);
    EXPECT_TRUE(mDoc->GetToolbar()->IsVisible());
    // Called on the board directly, past the document's off command, to show that the board itself
    // hides the replacement toolbar.
    mDoc->GetFullBoardScreen()->DeactivateFullScreen();
    EXPECT_FALSE(mDoc->GetToolbar()->IsVisible()) << "the board hides the toolbar it was given";
}

TEST_F(FullScreen, RevealAndSpotlightCommandsActOnTheFullScreenBoardOnceItExists) {
    // These commands are accepted even before a board exists, yet they are never reported as
    // enabled.
    for (CommandT command : {1549, 1550, 1551, 1552}) {
        EXPECT_TRUE(mDoc->ProcessCommand(command)) << "handled without a board: " << command;
        EXPECT_FALSE(Enabled(command)) << "only the projector sends it: " << command;
    }
    mDoc->ProcessCommand(kToggle);
    const CBoardImage& image = mDoc->GetFullBoardScreen()->GetBoardView()->mBoardImage;
    // 1549 turns reveal on and 1550 off; 1551 turns spotlight on and 1552 off.
    mDoc->ProcessCommand(1549);
    EXPECT_TRUE(image.GetRevealMode());
    mDoc->ProcessCommand(1551);
    EXPECT_TRUE(image.GetSpotlightMode());
    mDoc->ProcessCommand(1550);
    mDoc->ProcessCommand(1552);
    EXPECT_FALSE(image.GetRevealMode());
    EXPECT_FALSE(image.GetSpotlightMode());
}

// Adds a switched-on projector that presents on the second display.
class FullScreenWithProjector : public FullScreen {
protected:
    void SetUp() override {
        // The base goes first, because it creates mSecond and the application used below.
        FullScreen::SetUp();
        mProjector.mOn = true;
        mProjector.mScreen = mSecond;
        mApp->SetProjector(&mProjector);
    }
    void AddTemporarySnap() {
        // The picture is 800 by 600, the size of the second display, like a capture of the
        // projected screen.
        PicHandle picture = PageTest::MakePicture(Rect{0, 0, 600, 800});
        ASSERT_TRUE(mDoc->ProcessCommand(kTemporarySnap, picture));
    }

    PresentingProjector mProjector;
};

TEST_F(FullScreenWithProjector, EntersOnTheProjectedDisplayAndTellsTheProjector) {
    // The toggle carries no display here, so the projector's screen is chosen over the window's
    // own.
    mDoc->ProcessCommand(kToggle);
    EXPECT_EQ(mDoc->GetProgramMode(), kMode_ProjectorFront);
    const Rect covered = Bounds(*mDoc->GetFullBoardScreen());
    EXPECT_TRUE(EqualRect(&covered, &mSecond->gdRect)) << Text(covered);
    EXPECT_TRUE(mDoc->GetToolbar()->IsVisible());
    mDoc->ProcessCommand(kOff);
    // One call on entering and one on leaving, in that order.
    EXPECT_EQ(mProjector.mScreenModes, (std::vector<bool>{true, false}));
}

TEST_F(FullScreenWithProjector, TheToolbarStaysHiddenWhileTheProjectorPresents) {
    // Set before entering, since the toolbar's visibility is checked right after the toggle.
    mProjector.mSpotlight = true;
    mDoc->ProcessCommand(kToggle);
    EXPECT_TRUE(mDoc->GetFullBoardScreen()->IsVisible());
    EXPECT_FALSE(mDoc->GetToolbar()->IsVisible());
}

TEST_F(FullScreenWithProjector, LeavingAnnotationAsksTheProjectorFirst) {
    mProjector.mAnnotating = true;
    mDoc->ProcessCommand(kToggle);
    // Escape and the leave command both ask the projector. While it answers true, both count as
    // handled but full screen stays, which gives two calls; the third, answered with false, really
    // leaves.
    mProjector.mEndsSomething = true;
    EXPECT_TRUE(Escape());
    EXPECT_TRUE(mDoc->ProcessCommand(kLeaveAnnotation));
    EXPECT_EQ(mProjector.mReturns, 2);
    EXPECT_TRUE(mDoc->IsFullScreen()) << "the projector ended its annotation instead";

    mProjector.mEndsSomething = false;
    mDoc->ProcessCommand(kLeaveAnnotation);
    EXPECT_EQ(mProjector.mReturns, 3);
    EXPECT_FALSE(mDoc->IsFullScreen());
}

TEST_F(FullScreenWithProjector, TheTemporaryPageIsShownAndRemovedWhenLeavingWhileAnnotating) {
    mDoc->ProcessCommand(kToggle);
    mProjector.mAnnotating = true;
    MessageCounter selected(msg_SnapAddedAndSelected);
    mDoc->AddListener(&selected);
    // Without a picture no page is made, so the counter below must come to one, from the second
    // attempt alone.
    EXPECT_TRUE(mDoc->ProcessCommand(kTemporarySnap, nullptr)) << "handled, though there is no picture";
    EXPECT_EQ(mDoc->GetSnapList().Count(), 0);

    AddTemporarySnap();
    CPenList* page = mDoc->GetTemporaryPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(mDoc->GetSnapList().GetSnaps(), std::vector<CPenList*>{page});
    EXPECT_EQ(selected.mCount, 1);
    EXPECT_EQ(&mDoc->GetActivePenList(), page) << "the board shows it";
    EXPECT_TRUE(page->GetBackdrop()->HasPicture());

    // Leaving while annotating removes the page from the list, so the window and the board must
    // both drop it and fall back to the live board.
    mDoc->ProcessCommand(kOff);
    EXPECT_EQ(mDoc->GetSnapList().Count(), 0);
    EXPECT_EQ(mDoc->GetTemporaryPage(), nullptr);
    EXPECT_EQ(mWindow->GetShownSnap(), nullptr) << "the window no longer shows it";
    EXPECT_TRUE(mDoc->GetFullBoardScreen()->GetBoardView()->mLiveBoard);
    // The counter lives on the stack, so it is taken off the document before it goes out of scope.
    mDoc->RemoveListener(&selected);
}

// The screen shown and written on during an annotation is no part of the lesson: ended with Escape, the annotation
// leaves the changed mark, and the title's, as they were.
TEST_F(FullScreenWithProjector, AnAnnotationEndedWithEscapeLeavesTheChangedMarkAsItWas) {
    // One real snapshot, so the count of 1 after each round shows that only the temporary page was
    // removed.
    DocTest::Draw(Live(), 1000, 1000);
    mDoc->ProcessCommand(kSnap);
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed" : "unchanged");
        // Sets the mark explicitly, because drawing, taking the snapshot or the previous round may
        // have changed it.
        mDoc->DocSetModified(changed);
        mProjector.mAnnotating = true;
        AddTemporarySnap();
        ASSERT_TRUE(mDoc->ProcessCommand(kOn, mSecond));
        CPenList* page = mDoc->GetTemporaryPage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(mDoc->IsModified(), changed);
        // Ink on the temporary page must not touch the mark, unlike a change to the lesson's own
        // pages.
        DocTest::Draw(*page, 2000, 2000);
        EXPECT_EQ(mDoc->IsModified(), changed) << "while annotating";
        ASSERT_TRUE(Escape());
        ASSERT_FALSE(mDoc->IsFullScreen());
        EXPECT_EQ(mDoc->GetSnapList().Count(), 1);
        EXPECT_EQ(mDoc->IsModified(), changed);
        EXPECT_EQ(mWindow->GetWidget()->isWindowModified(), changed);
        mProjector.mAnnotating = false;
    }
}

TEST_F(FullScreenWithProjector, TheTemporaryPageStaysASnapshotWhenNothingIsPresented) {
    // With mAnnotating false, leaving keeps the page as an ordinary snapshot. The document counts
    // as modified only from then on, not when the page is added.
    mDoc->ProcessCommand(kToggle);
    AddTemporarySnap();
    CPenList* page = mDoc->GetTemporaryPage();
    EXPECT_FALSE(mDoc->IsModified());
    mDoc->ProcessCommand(kOff);
    EXPECT_EQ(mDoc->GetSnapList().GetSnaps(), std::vector<CPenList*>{page});
    EXPECT_TRUE(mDoc->IsModified()) << "the lesson has a page more";
    EXPECT_EQ(mDoc->GetTemporaryPage(), nullptr);
}

TEST_F(FullScreenWithProjector, ATemporaryPageTheUserTookOutIsLeftToItsNewOwner) {
    mDoc->ProcessCommand(kToggle);
    AddTemporarySnap();
    CPenList* page = mDoc->GetTemporaryPage();
    // DeleteSnap takes the page out of the list without destroying it, so leaving full screen must
    // forget the page and not delete it.
    mDoc->GetSnapList().DeleteSnap(page);  // the caller owns it again
    mProjector.mAnnotating = true;
    mDoc->ProcessCommand(kOff);
    EXPECT_EQ(mDoc->GetTemporaryPage(), nullptr);
    // Reads the page after leaving, which works only if the document left it alive; the test then
    // deletes it as its owner.
    EXPECT_EQ(page->GetBackdrop()->HasPicture(), true) << "not deleted under its owner";
    delete page;
}

TEST_F(FullScreenWithProjector, ClosingTheDocumentInFullScreenLeavesNoWindowBehind) {
    mDoc->ProcessCommand(kToggle);
    // Collected before closing, because the document can't be asked afterwards. The pointers are
    // then only compared with the window list, never followed.
    const std::vector<LWindow*> ours = {mWindow, mDoc->GetFullBoardScreen(), mDoc->GetToolbar()};
    mDoc->Close();
    for (LWindow* window : ours) {
        const auto& all = LWindow::GetWindowList();
        EXPECT_EQ(std::find(all.begin(), all.end(), window), all.end());
    }
    // Closing also has to report the end of full screen, although no command to leave was given.
    EXPECT_EQ(mProjector.mScreenModes, (std::vector<bool>{true, false}));
    EXPECT_EQ(CCorvaneDoc::FindFrontDoc(), nullptr);
}

}  // namespace
