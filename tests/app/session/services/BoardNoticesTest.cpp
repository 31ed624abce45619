// Board-status notices: the notifier's delays and rules on a fake clock, with
// the notices going through the desktop sink to a fake notification service
// on a private bus, and the program's own notice window where no service runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextDocument>
#include <memory>

#include "AppTestSupport.h"
#include "BoardMessages.h"
#include "CBoardStatusNotifier.h"
#include "CDesktopNotifications.h"
#include "FakeNotificationService.h"
#include "MacRoman.h"
#include "PrivateBus.h"
#include "ProductIdentity.h"
#include "ResourceStore.h"
#include "SnapServices.h"
#include "StringListIDs.h"
#include "TextUtils.h"
#include "Ticks.h"

namespace {

using Texts = std::vector<std::string>;

// Puts the board-status notifier between a fake clock and a fake notification service on a bus of
// the test's own. A test sets a status, Advance moves the clock and gives the notifier its idle
// time, and Pump lets the resulting messages arrive. Open() then tells which notices stand, while
// mNotices and Bodies() keep those that have ended too. Some tests take the service away and look
// for the program's own window instead, and some install a notice record directly, without the
// notifier. The expected wording is read from the string resources.
std::string TextOf(SInt32 status) { return ResourceStore::GetIndString(STRx_BoardStatusTexts, SInt16(status)); }

// The sink's connection is opened under this name, and Pump and TearDown find the same connection
// by it.
constexpr char kAppConnection[] = "notices-app";

// Runs the event loop for the full time given, with no early end, so it suits polling loops that
// check something between calls.
void Pump(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Runs the event loop until a call sent now on the program's connection has come back from the notification
// service's place (an answer or an error): what the program sent before has reached the service, and what the
// service sent back before its answer is handled.
void Pump() {
    const QDBusMessage call =
        QDBusMessage::createMethodCall(CDesktopNotifications::kService, CDesktopNotifications::kPath,
                                       CDesktopNotifications::kInterface, "GetServerInformation");
    // The call has to go out on the sink's own connection, because the bus keeps messages in order
    // per connection. An error also finishes it, so this works after the service has gone.
    const QDBusPendingCall pending = QDBusConnection(kAppConnection).asyncCall(call);
    // The limit keeps a lost answer from hanging the test run.
    QElapsedTimer timer;
    timer.start();
    while (!pending.isFinished() && timer.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();  // the messages that came before the answer
}

class BoardNotices : public ::testing::Test {
protected:
    void SetUp() override {
        AppTest::Qt();
        // A skip here leaves the service and the sink unmade. TearDown still runs afterwards,
        // which is why it asks whether there is a sink.
        if (mBus.Address().isEmpty()) GTEST_SKIP() << "dbus-daemon is not available";
        mService = std::make_unique<AppTest::FakeNotificationService>(mBus.Address());
        ASSERT_TRUE(mService->IsRegistered());
        MakeSink();
    }
    void TearDown() override {
        // The notifier goes first, while its sink is still installed, so that it can withdraw its
        // notice. The pump lets that message out before the connection closes, and the previous
        // sink is put back before ours is destroyed.
        mNotifier.reset();
        Pump();
        if (mSink) SetNotificationSink(mPrevious);
        mSink.reset();
        QDBusConnection::disconnectFromBus(kAppConnection);
    }
    void MakeSink() {
        mSink = std::make_unique<CDesktopNotifications>(QDBusConnection::connectToBus(mBus.Address(), kAppConnection));
        mPrevious = SetNotificationSink(mSink.get());
    }
    // The two callbacks read the fixture's members at the moment they are called, so a test may
    // change mHaveBoards or mProblem after making the notifier. The default status is a working
    // board, which makes the next bad status a real loss.
    CBoardStatusNotifier& Notifier(SInt32 status = kRecordWorking) {
        mNotifier = std::make_unique<CBoardStatusNotifier>(
            status, [this] { return mHaveBoards; }, [this] { return mProblem; });
        return *mNotifier;
    }
    // The clock moves on and the notifier gets its idle time, as the event loop gives it.
    void Advance(UInt32 ticks) {
        mClock.AdvanceTicks(ticks);
        // The clock moves first, so the notifier sees the new time in this very call. One that has
        // stopped idling gets no time, just as in the program.
        if (mNotifier->IsIdling()) mNotifier->SpendTime(EventRecord{});
        Pump();
    }

    // The first part of the program's own window for the record's notice that is wanted, once the window
    // shows it (within 5 s); nullptr when none does.
    template <class Part, class Wanted>
    Part* ShownInNoticeWindow(NMRec& rec, Wanted wanted) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 5000) {
            Pump(20);
            // The window comes up some time after the record is installed, so there may be none
            // yet in the early rounds.
            if (QWidget* window = mSink->GetNoticeWindow(&rec))
                for (Part* part : window->findChildren<Part*>())
                    if (wanted(part)) return part;
        }
        return nullptr;
    }

    FakeClock mClock{5000};
    // Declared before the service and the sink, which connect to its address, so that it is
    // destroyed after them.
    AppTest::PrivateBus mBus;
    std::unique_ptr<AppTest::FakeNotificationService> mService;
    std::unique_ptr<CDesktopNotifications> mSink;
    ANotificationSink* mPrevious = nullptr;
    std::unique_ptr<CBoardStatusNotifier> mNotifier;
    bool mHaveBoards = true;
    std::string mProblem;
};

TEST_F(BoardNotices, ABoardThatNeverWorkedIsNotCalledLostWhenWhatKeepsItFromWorkingIsKnown) {
    const std::string problem = "Cannot open /dev/nosuch: no such file or directory";
    mProblem = problem;
    CBoardStatusNotifier& notifier = Notifier(kRecordNothingYet);
    // Starting with nothing known means no board has worked yet, so the removal is reported with
    // the known problem's text.
    notifier.SetStatus(kRecordBoardRemoved);
    Advance(CBoardStatusNotifier::kShowDelay + 1);
    EXPECT_EQ(mService->Open(), Texts{problem});

    // Once a board has worked, its loss is a loss.
    notifier.SetStatus(kRecordWorking);
    // Lets the good news run out, so that the new loss is the one notice open at the end.
    Advance(CBoardStatusNotifier::kWorksAgainTime + 1);
    notifier.SetStatus(kRecordBoardRemoved);
    Advance(CBoardStatusNotifier::kShowDelay + 1);
    EXPECT_EQ(mService->Open(), Texts{TextOf(kRecordBoardRemoved)});
}

TEST_F(BoardNotices, ALostBoardIsToldAfterTheDelayAndWorkingAgainIsToldFor120Ticks) {
    CBoardStatusNotifier& notifier = Notifier();
    notifier.SetStatus(kRecordNotResponding);
    // The delay must be exceeded: at exactly kShowDelay nothing has been sent, and one tick more
    // brings the notice.
    Advance(CBoardStatusNotifier::kShowDelay);
    EXPECT_TRUE(mService->mNotices.empty()) << "shown before the delay had passed";
    Advance(1);
    ASSERT_EQ(mService->Open(), Texts{TextOf(kRecordNotResponding)});
    EXPECT_EQ(mService->mNotices[0].expire, 0) << "the notice must stay until answered";
    EXPECT_EQ(mService->mNotices[0].hints.value("sound-name").toString(), "dialog-warning");
    Advance(10000);
    EXPECT_EQ(mService->Open().size(), 1u) << "the lost-board notice stays while the board stays lost";

    notifier.SetStatus(kRecordWorking);
    // No time passes on the clock here, since good news replaces the alert without a delay.
    Pump();
    EXPECT_EQ(mService->Open(), Texts{TextOf(kRecordWorking)}) << "the good news replaces the alert";
    // The same limit rule holds at this end: the notice still stands at exactly kWorksAgainTime
    // and goes one tick later.
    Advance(CBoardStatusNotifier::kWorksAgainTime);
    EXPECT_EQ(mService->Open().size(), 1u);
    Advance(1);
    EXPECT_TRUE(mService->Open().empty());
    EXPECT_EQ(mService->Bodies(), (Texts{TextOf(kRecordNotResponding), TextOf(kRecordWorking)}));
    // With the good news over there is nothing left to time, so the notifier stops asking for idle
    // time.
    EXPECT_FALSE(notifier.IsIdling());
}

// A run of statuses that must end without a single notice having been sent, not merely with none
// open.
struct QuietCase {
    const char* name;
    bool haveBoards;
    std::vector<std::pair<SInt32, UInt32>> steps;  // a status, then the ticks that pass
};

class QuietNotices : public BoardNotices, public ::testing::WithParamInterface<QuietCase> {};

TEST_P(QuietNotices, ShowNothing) {
    mHaveBoards = GetParam().haveBoards;
    CBoardStatusNotifier& notifier = Notifier();
    for (const auto& [status, ticks] : GetParam().steps) {
        notifier.SetStatus(status);
        Advance(ticks);
    }
    EXPECT_TRUE(mService->mNotices.empty());
}

// The last case spends 120 + 120 = 240 ticks away from working, yet neither bad status lasts
// longer than 120, so the delay starts over at the change. The case before it shows that good news
// needs an alert to answer, and the second that without a configured board even 600 ticks of a bad
// status stay quiet.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuietNotices,
    ::testing::Values(QuietCase{"BoardBackWithinTheDelay", true, {{kRecordNotResponding, 179}, {kRecordWorking, 600}}},
                      QuietCase{"NoConfiguredBoard", false, {{kRecordBoardRemoved, 600}, {kRecordAsleep, 600}}},
                      QuietCase{"WorkingWithoutAnAlertBefore", true, {{kRecordNothingYet, 10}, {kRecordWorking, 600}}},
                      QuietCase{"OneStatusChangeRestartsTheDelay",
                                true,
                                {{kRecordNotResponding, 120}, {kRecordBoardRemoved, 120}, {kRecordWorking, 600}}}),
    [](const ::testing::TestParamInfo<QuietCase>& info) { return std::string(info.param.name); });

TEST_F(BoardNotices, WhileSuppressedChangesAreIgnoredAndAShownNoticeEnds) {
    CBoardStatusNotifier& notifier = Notifier();
    notifier.SetStatus(kRecordBoardRemoved);
    Advance(CBoardStatusNotifier::kShowDelay + 1);
    ASSERT_EQ(mService->Open().size(), 1u);

    notifier.Suppress(true);
    Pump();
    EXPECT_TRUE(mService->Open().empty());
    // This change is dropped, not postponed: after the suppression ends the status is still the
    // removal from before, and the count of notices sent stays at 1.
    notifier.SetStatus(kRecordAsleep);
    Advance(600);
    notifier.Suppress(false);
    EXPECT_EQ(notifier.GetStatus(), kRecordBoardRemoved) << "a change heard while suppressed was kept";
    EXPECT_EQ(mService->mNotices.size(), 1u);
}

TEST_F(BoardNotices, TheUserClosingTheNoticeEndsItAndTheNextChangeStartsAfresh) {
    CBoardStatusNotifier& notifier = Notifier();
    notifier.SetStatus(kRecordBoardRemoved);
    Advance(CBoardStatusNotifier::kShowDelay + 1);
    ASSERT_EQ(mService->mNotices.size(), 1u);
    // Stands for the user closing the notice at the service, which has to find its way back to the
    // notifier over the bus.
    mService->Dismiss(mService->mNotices[0].id);
    Pump();
    EXPECT_FALSE(notifier.IsActive());

    // The alert was closed by hand, so the recovery has nothing to replace and stays silent. The
    // following loss goes through the full delay again.
    notifier.SetStatus(kRecordWorking);
    Advance(10);
    EXPECT_EQ(mService->mNotices.size(), 1u) << "no good news after an alert the user closed";
    notifier.SetStatus(kRecordAsleep);
    Advance(CBoardStatusNotifier::kShowDelay + 1);
    EXPECT_EQ(mService->Open(), Texts{TextOf(kRecordAsleep)});
}

TEST_F(BoardNotices, ANotifierThatGoesTakesItsNoticeAlong) {
    Notifier().SetStatus(kRecordBoardRemoved);
    Advance(CBoardStatusNotifier::kShowDelay + 1);
    ASSERT_EQ(mService->Open().size(), 1u);
    // Destroying the notifier must close its notice, because nobody would be left to answer or
    // update it.
    mNotifier.reset();
    Pump();
    EXPECT_TRUE(mService->Open().empty());
}

TEST_F(BoardNotices, WithoutANotificationServiceTheProgramsOwnWindowShowsTheNotice) {
    mService.reset();  // nobody owns the service's name any more
    Pump();
    CBoardStatusNotifier& notifier = Notifier();
    notifier.SetStatus(kRecordBoardRemoved);
    Advance(CBoardStatusNotifier::kShowDelay + 1);
    // A QPointer turns null when its widget is deleted, so the check after the click works whether
    // the window was hidden or destroyed.
    QPointer<QWidget> window;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 5000) {
        Pump(20);
        if (QApplication::topLevelWidgets().isEmpty()) continue;
        // The notifier's record is not at hand here, so the window is recognised by being visible,
        // holding a button and bearing the product's name as its title.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->findChild<QPushButton*>() != nullptr &&
                w->windowTitle() == QString::fromStdString(ProductIdentity::Get().mName))
                window = w;
        }
        if (window != nullptr) break;
    }
    ASSERT_NE(window, nullptr) << "no notice window appeared";
    bool shownText = false;
    for (QLabel* label : window->findChildren<QLabel*>())
        shownText = shownText || label->text().toStdString() == TextOf(kRecordBoardRemoved);
    EXPECT_TRUE(shownText);

    window->findChild<QPushButton*>()->click();
    Pump();
    EXPECT_FALSE(notifier.IsActive()) << "OK answers the notice";
    EXPECT_TRUE(window.isNull() || !window->isVisible());
}

TEST_F(BoardNotices, WithoutANotificationServiceWhatANoticeOffersIsAButtonOfItsWindow) {
    mService.reset();
    Pump();
    // The action below captures nothing, so its result goes through a static, which is reset
    // because it would keep its value in a repeated run.
    static bool acted = false;
    acted = false;
    Str255 text, action;
    // The bytes D2 and D3 are the curly quotation marks of Mac Roman, the encoding of these texts.
    PString::Assign(text, "\xD2Lesson.html\xD3 is published in /tmp.");
    PString::Assign(action, "Open Folder");
    NMRec rec;
    rec.qType = nmType;
    rec.nmStr = text;
    rec.nmActionStr = action;
    rec.nmAction = [](NMRec*) { acted = true; };
    ASSERT_EQ(NMInstall(&rec), noErr);
    QPushButton* offered =
        ShownInNoticeWindow<QPushButton>(rec, [](QPushButton* button) { return button->text() == "Open Folder"; });
    ASSERT_NE(offered, nullptr) << "the notice's window offers nothing";
    offered->click();
    Pump();
    EXPECT_TRUE(acted);
    // The record is a local, so it must be taken out of the queue before the test returns.
    NMRemove(&rec);
}

// A file's name may hold markup; a notice shows it as the text it is, on a service that reads markup in
// its bodies and in the program's own window alike.
constexpr char kMarkedUpName[] =
    "\xD2<img src=\"/tmp/x.png\"><a href=\"https://example.org\">Lesson</a> & 1<2.html\xD3";

// The text buffer comes from the caller because the record points to it for as long as the notice
// is installed. A failed assertion leaves this helper but not the test that called it.
void InstallNotice(NMRec& rec, Str255 text) {
    PString::Assign(text, kMarkedUpName);
    rec.qType = nmType;
    rec.nmStr = text;
    ASSERT_EQ(NMInstall(&rec), noErr);
}

TEST_F(BoardNotices, MarkupInANoticesTextReachesTheServiceAsText) {
    NMRec rec;
    Str255 text;
    InstallNotice(rec, text);
    QElapsedTimer timer;
    // Installing a notice returns before the service has heard of it, so the body is waited for,
    // up to five seconds.
    timer.start();
    while (mService->Bodies().empty() && timer.elapsed() < 5000) Pump();
    ASSERT_EQ(mService->Bodies().size(), 1u);
    // Reads the body as a service with markup would. Unescaped, the image and link tags would
    // vanish from the plain text; escaped, the file name comes back character for character.
    QTextDocument shown;
    shown.setHtml(QString::fromStdString(mService->Bodies()[0]));
    EXPECT_EQ(shown.toPlainText().toStdString(), MacRoman::ToUtf8(kMarkedUpName)) << mService->Bodies()[0];
    NMRemove(&rec);
}

TEST_F(BoardNotices, MarkupInANoticesTextShowsAsTextInTheProgramsOwnWindow) {
    mService.reset();
    Pump();
    NMRec rec;
    Str255 text;
    InstallNotice(rec, text);
    QLabel* shown = ShownInNoticeWindow<QLabel>(rec, [](QLabel* label) { return !label->text().isEmpty(); });
    ASSERT_NE(shown, nullptr) << "no notice window appeared";
    EXPECT_EQ(shown->text().toStdString(), MacRoman::ToUtf8(kMarkedUpName));
    // Matching text is not enough: a label left to detect the format itself could still render the
    // tags.
    EXPECT_EQ(shown->textFormat(), Qt::PlainText);
    NMRemove(&rec);
}

}  // namespace
