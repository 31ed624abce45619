// The dialog loop driven by real clicks on the dialog's widget and by key
// events through the event queue: the messages that end each pass, menu
// commands let through, typed characters, shortcuts, and the place a
// dialog reopens at.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWidget>

#include "CDialog.h"
#include "CDialogHandler.h"
#include "CDialogLocation.h"
#include "DisplayList.h"
#include "DocumentTestSupport.h"
#include "LApplication.h"
#include "LControl.h"
#include "LPeriodical.h"
#include "UReanimator.h"

namespace {

// Runs CDialogHandler on the print dialog and checks the message each pass of DoDialog answers.
// Input arrives in three ways: Click sends mouse events straight to the window's widget, Type
// queues a key record in the event pump, and PostFrameworkCall queues a function. NextMessage then
// makes passes until one of them answers something other than msg_Nothing. An OK or Cancel message
// does not end the handler, so one test can go through several messages in a row.
constexpr MessageT msg_Preview = FourCC("Prev");
constexpr CommandT cmd_NextPage = 3001;
constexpr ResIDT kPrintDialog = 2000;

// The point is in the widget's own coordinates. sendEvent delivers press and release before it
// returns, so the click is already handled by the time the next pass starts.
void Click(LWindow* window, int x, int y) {
    QWidget* w = window->GetWidget();
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const QPointF local(x, y);
        // The second argument pair tells which button changed and which are still held: at the
        // release the left button changed and none is held.
        QMouseEvent e(type, local, w->mapToGlobal(local), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
}

// Only the character code goes into the message. MakeNullEvent fills the other fields first, and
// the record waits in the queue until a pass takes it.
void Type(UInt8 c, EventModifiers modifiers = 0) {
    EventRecord e;
    UEventPump::MakeNullEvent(e);
    e.what = keyDown;
    e.message = c;
    e.modifiers = modifiers;
    UEventPump::PostRecord(e);
}

class Dialogs : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        TestQtApp();
        URegistrar::RegisterFrameworkClasses();
        TRegistrar<CDialog>::Register();
    }
    void SetUp() override {
        UViewResources::SetFolder(DIALOG_VIEWS);
        // Rect runs top, left, bottom, right: a main display 1920 wide and 1080 high, in place
        // before the dialog is made.
        mDisplays.AddDisplay(Rect{0, 0, 1080, 1920}, true);
        mHandler = std::make_unique<CDialogHandler>(kPrintDialog, &mApp);
        // A pass with nothing to do would sleep until the next event; these tests count passes.
        mHandler->SetSleepTime(1);
        // The handler keeps the dialog; this pointer and mPreview are only for looking and are of
        // no use after TearDown resets the handler.
        mDialog = dynamic_cast<CDialog*>(mHandler->GetDialog());
        ASSERT_NE(mDialog, nullptr);
        mPreview = dynamic_cast<LPushButton*>(mDialog->FindPaneByID(FourCC("Prev")));
        ASSERT_NE(mPreview, nullptr);
    }
    // The handler goes first, and then the queue is emptied, so that keys a test left unread do
    // not reach the next test's dialog.
    void TearDown() override {
        mHandler.reset();
        FlushEvents(everyEvent, 0);
        UViewResources::SetFolder("");
    }

    // Passes until one ends with a message (at most a few), answering it.
    MessageT NextMessage() {
        // The limit lets a test prove that nothing comes: after 20 empty passes the answer is
        // msg_Nothing, where an open loop would hang.
        for (int i = 0; i < 20; ++i) {
            if (MessageT m = mHandler->DoDialog(); m != msg_Nothing) return m;
        }
        return msg_Nothing;
    }

    // Members are destroyed from the last to the first, so the handler goes before the application
    // it was given as its super, and the displays go last.
    FakeDisplayList mDisplays;
    LApplication mApp;
    std::unique_ptr<CDialogHandler> mHandler;
    CDialog* mDialog = nullptr;
    LPushButton* mPreview = nullptr;
};

}  // namespace

TEST_F(Dialogs, APassWithoutAnEventAnswersNothingWithinAboutATick) {
    struct Idler : LPeriodical {
        void SpendTime(const EventRecord&) override { ++count; }
        int count = 0;
    } idler;
    idler.StartIdling();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(mHandler->DoDialog(), msg_Nothing);
    // Five passes of one tick take about 83 ms, so the limit leaves room for a slow machine but
    // not for a pass that sleeps on until an event comes.
    EXPECT_LT(timer.elapsed(), 500);
    EXPECT_GE(idler.count, 1);  // idle-time work goes on while the dialog runs
}

TEST_F(Dialogs, AClickOnAButtonEndsOnePassWithItsMessage) {
    Click(mDialog, 60, 112);
    EXPECT_EQ(NextMessage(), msg_Preview);
    // A message is answered once: the pass after it starts clean.
    EXPECT_EQ(mHandler->DoDialog(), msg_Nothing);
    Click(mDialog, 260, 112);
    EXPECT_EQ(NextMessage(), msg_OK);
}

TEST_F(Dialogs, ReturnEscapeAndCommandPeriodPressTheDefaultAndCancelButtons) {
    Type(char_Return);
    EXPECT_EQ(NextMessage(), msg_OK);
    Type(char_Escape);
    EXPECT_EQ(NextMessage(), msg_Cancel);
    Type('.', cmdKey);
    EXPECT_EQ(NextMessage(), msg_Cancel);
}

TEST_F(Dialogs, TheCloseBoxEndsThePassWithCancelAndOnlyHidesTheDialog) {
    // Queued, not called here, so that the close happens inside a pass, which can then answer it.
    UEventPump::PostFrameworkCall([this] { mDialog->AttemptClose(); });
    EXPECT_EQ(NextMessage(), msg_Cancel);
    EXPECT_FALSE(mDialog->IsVisible());
    // Hidden but still held by the handler, so the caller can read the dialog's fields after
    // Cancel.
    EXPECT_EQ(mHandler->GetDialog(), mDialog);
}

TEST_F(Dialogs, APassThroughCommandEndsThePassWithItsNumberUntilRemoved) {
    mHandler->AddPassThroughCmd(cmd_NextPage);
    // Adding the same command twice leaves one entry, which is why the single removal below is
    // enough to disable it.
    mHandler->AddPassThroughCmd(cmd_NextPage);
    EXPECT_EQ(mHandler->mPassThroughCmds.size(), 1u);
    Boolean enabled = false, usesMark = false;
    UInt16 mark = 0;
    Str255 name;
    LCommander::GetTarget()->ProcessCommandStatus(cmd_NextPage, enabled, usesMark, mark, name);
    EXPECT_TRUE(enabled);
    // enabled is still true from the call before, so false here was written by the handler's chain
    // for a command not on the list.
    LCommander::GetTarget()->ProcessCommandStatus(cmd_Save, enabled, usesMark, mark, name);
    EXPECT_FALSE(enabled);

    // A leftover value: a command message has to clear it to 0, or the caller would take 99 for
    // this message's parameter.
    mHandler->mParam = 99;
    UEventPump::PostFrameworkCall([] { LCommander::GetTarget()->ProcessCommand(cmd_NextPage); });
    EXPECT_EQ(NextMessage(), MessageT(cmd_NextPage));
    EXPECT_EQ(mHandler->GetParam(), 0);

    mHandler->RemovePassThroughCmd(cmd_NextPage);
    LCommander::GetTarget()->ProcessCommandStatus(cmd_NextPage, enabled, usesMark, mark, name);
    EXPECT_FALSE(enabled);
}

TEST_F(Dialogs, TypedCharactersInTheListEndThePassWithTheirCode) {
    mHandler->mKeyMessages = {char_LeftArrow, char_RightArrow, char_Home, char_End};
    Type(char_LeftArrow);
    EXPECT_EQ(NextMessage(), msg_DialogKeyTyped);
    EXPECT_EQ(mHandler->GetParam(), char_LeftArrow);
    // A character outside the list brings no message, so this uses up all of NextMessage's passes.
    Type('x');
    EXPECT_EQ(NextMessage(), msg_Nothing);
    Type(char_Return);  // not in the list: the dialog's own handling still presses OK
    EXPECT_EQ(NextMessage(), msg_OK);
}

TEST_F(Dialogs, ACommandShortcutFiresItsButtonBeforeTheKeyList) {
    mHandler->AddCommandKeyButton(mPreview, 'p', true, 0, 0, true);
    // The same character is in the key list too. Had the list been asked first, the answer would
    // be msg_DialogKeyTyped and not the button's message.
    mHandler->mKeyMessages = {'p'};
    Type('p', cmdKey);
    EXPECT_EQ(NextMessage(), msg_Preview);
}

TEST_F(Dialogs, ADialogReopensWhereItWasLeftWhileADisplayHoldsThePlace) {
    CDialogLocation location;
    Rect before;
    mDialog->GetGlobalBounds(before);
    location.RestoreLocation(mDialog);  // nothing saved yet
    Rect now;
    mDialog->GetGlobalBounds(now);
    EXPECT_EQ(now.left, before.left);

    // Top 50 and left 60. The dialog is then moved back to its first place, so that only the
    // restore can bring these numbers up again.
    mDialog->DoSetBounds(Rect{50, 60, 210, 380});
    location.SaveLocation(mDialog);
    mDialog->DoSetBounds(before);
    location.RestoreLocation(mDialog);
    mDialog->GetGlobalBounds(now);
    EXPECT_EQ(now.top, 50);
    EXPECT_EQ(now.left, 60);

    // Saved on a display that has gone: the dialog stays put.
    GDHandle second = mDisplays.AddDisplay(Rect{0, 1920, 1080, 3840}, false);
    mDialog->DoSetBounds(Rect{100, 2000, 260, 2320});
    location.SaveLocation(mDialog);
    // Switched off only after the save: the place was good when saved and is checked when it is
    // restored.
    second->isActive = false;
    mDialog->DoSetBounds(before);
    location.RestoreLocation(mDialog);
    mDialog->GetGlobalBounds(now);
    EXPECT_EQ(now.left, before.left);
}

TEST_F(Dialogs, AfterADialogOpenedFromThisOneClosesTheFirstClickHereCounts) {
    {
        // The same resource again, with the outer handler as its super. Opening it takes the
        // active state from the first dialog, and the end of the block gives it back.
        CDialogHandler inner(kPrintDialog, mHandler.get());
        EXPECT_FALSE(mDialog->IsActive());
    }
    EXPECT_TRUE(mDialog->IsActive());
    Click(mDialog, 60, 112);
    EXPECT_EQ(NextMessage(), msg_Preview) << "the click is not spent on bringing the dialog forward";
}
