#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QElapsedTimer>
#include <algorithm>
#include <fstream>
#include <functional>
#include <utility>

#include "AdaptorCall.h"
#include "AppTestSupport.h"
#include "CCorvaneDBusAdaptor.h"
#include "CCorvaneDoc.h"
#include "CPenList.h"
#include "CWhiteboard.h"
#include "CorvaneDocTestSupport.h"
#include "DocumentTestSupport.h"
#include "PrivateBus.h"
#include "RecordingNotices.h"

namespace {

// An alert that waits for the user as long as the caller's answer is still out (up to 3 s), and notes
// whether the answer had come by the time the alert was shown.
class AnswerWatchingAlertSink : public AlertSink {
public:
    explicit AnswerWatchingAlertSink(QDBusPendingCall& inPending)
        : mPending(inPending), mPrevious(SetAlertSink(this)) {}
    ~AnswerWatchingAlertSink() override { SetAlertSink(mPrevious); }

    SInt16 ShowAlert(const AlertRequest&) override {
        QElapsedTimer waited;
        waited.start();
        while (!mPending.isFinished() && waited.elapsed() < 3000) QCoreApplication::processEvents();
        mAnsweredBefore.push_back(mPending.isFinished());
        return 1;
    }

    std::vector<bool> mAnsweredBefore;

private:
    QDBusPendingCall& mPending;
    AlertSink* mPrevious;
};

// An alert that waits for the user until every call of a flood is answered (up to 10 s), and keeps what was
// added under it meanwhile.
class FloodWatchingAlertSink : public AlertSink {
public:
    explicit FloodWatchingAlertSink(std::vector<QDBusPendingCall>& inFlood)
        : mFlood(inFlood), mPrevious(SetAlertSink(this)) {}
    ~FloodWatchingAlertSink() override { SetAlertSink(mPrevious); }

    SInt16 ShowAlert(const AlertRequest& inRequest) override {
        mShown.push_back(inRequest);
        if (mWhileShown) std::exchange(mWhileShown, nullptr)();
        QElapsedTimer waited;
        waited.start();
        const auto answered = [&] {
            return std::all_of(mFlood.begin(), mFlood.end(), [](const QDBusPendingCall& c) { return c.isFinished(); });
        };
        while (!answered() && waited.elapsed() < 10000) QCoreApplication::processEvents();
        return 1;
    }
    void SetShownPostscript(const std::string& inPostscript) override { mPostscript = inPostscript; }

    std::vector<AlertRequest> mShown;
    std::string mPostscript;
    std::function<void()> mWhileShown;  // once, as the first alert shows

private:
    std::vector<QDBusPendingCall>& mFlood;
    AlertSink* mPrevious;
};

class DBusInterface : public AppTest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        if (mBus.Address().isEmpty()) GTEST_SKIP() << "dbus-daemon is not available";
        mServer = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(mBus.Address(), "corvane-app"));
        mClient = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(mBus.Address(), "corvane-client"));
        ASSERT_TRUE(mServer->isConnected());
        Start().StartUp();
        Idle();
        mAdaptor = std::make_unique<CCorvaneDBusAdaptor>(*mApp, *mServer);
        ASSERT_TRUE(mAdaptor->Register(false));
    }
    void TearDown() override {
        mAdaptor.reset();
        if (mServer) QDBusConnection::disconnectFromBus("corvane-app");
        if (mClient) QDBusConnection::disconnectFromBus("corvane-client");
        AppFixture::TearDown();
    }
    // Calls the method and runs framework steps until the answer comes.
    QDBusMessage Call(const QString& method, const QVariantList& args = {}) {
        return AppTest::CallAdaptor(*mApp, *mServer, *mClient, method, args);
    }

    AppTest::PrivateBus mBus;
    std::unique_ptr<QDBusConnection> mServer;
    std::unique_ptr<QDBusConnection> mClient;
    std::unique_ptr<CCorvaneDBusAdaptor> mAdaptor;
};

TEST_F(DBusInterface, SnapshotReachesTheFrontDocumentInsideAFrameworkStep) {
    CCorvaneDoc* doc = CCorvaneDoc::FindFrontDoc();
    ASSERT_NE(doc, nullptr);
    DocTest::Draw(mApp->GetWhiteboard()->GetLivePage(), 1000, 1000);
    const QDBusMessage reply = Call("Snapshot");
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(doc->GetSnapList().Count(), 1);
}

TEST_F(DBusInterface, BadCallsBecomeErrorsAndChangeNothing) {
    EXPECT_EQ(Call("Snapshot", {42}).errorName(), "org.freedesktop.DBus.Error.InvalidArgs");
    EXPECT_EQ(Call("Open", {QString::fromStdString((mHome / "missing.tvfl").string())}).errorName(),
              "org.freedesktop.DBus.Error.InvalidArgs");
    EXPECT_EQ(Call("Open").errorName(), "org.freedesktop.DBus.Error.InvalidArgs");
    EXPECT_EQ(Call("Format").type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(CCorvaneDoc::FindFrontDoc()->GetSnapList().Count(), 0);
}

TEST_F(DBusInterface, OpenOfAFileThatIsNoDocumentIsAnsweredBeforeItsAlert) {
    const std::string path = (mHome / "notes.tvfl").string();
    std::ofstream(path) << "not a board document\n";
    QDBusMessage call = QDBusMessage::createMethodCall(mServer->baseService(), CCorvaneDBusAdaptor::kPath,
                                                       CCorvaneDBusAdaptor::kInterface, "Open");
    call << QString::fromStdString(path);
    QDBusPendingCall pending = mClient->asyncCall(call, 5000);
    AnswerWatchingAlertSink alerts(pending);
    ASSERT_TRUE(RunUntil([&] { return !alerts.mAnsweredBefore.empty(); }, std::chrono::seconds(5)));
    EXPECT_EQ(alerts.mAnsweredBefore, std::vector<bool>{true}) << "the caller waited behind the alert";
    EXPECT_EQ(pending.reply().type(), QDBusMessage::ReplyMessage);
}

// A program that asks for hundreds of files that are no documents costs the user one alert, which names them.
TEST_F(DBusInterface, AFloodOfOpensOfNoDocumentsCostsOneAlertThatCountsThem) {
    std::vector<QDBusPendingCall> flood;
    FloodWatchingAlertSink alerts(flood);
    const auto ask = [&](int inFirst, int inLast) {
        for (int i = inFirst; i <= inLast; ++i) {
            const std::string path = (mHome / ("notes" + std::to_string(i) + ".tvfl")).string();
            std::ofstream(path) << "not a board document\n";
            QDBusMessage call = QDBusMessage::createMethodCall(mServer->baseService(), CCorvaneDBusAdaptor::kPath,
                                                               CCorvaneDBusAdaptor::kInterface, "Open");
            call << QString::fromStdString(path);
            flood.push_back(mClient->asyncCall(call, 20000));
        }
    };
    // Most of the flood is waiting its turn when the first alert comes, the rest comes while it waits.
    ask(1, 200);
    alerts.mWhileShown = [&] { ask(201, 300); };
    ASSERT_TRUE(RunUntil([&] { return !alerts.mShown.empty(); }, std::chrono::seconds(5)));
    Idle();
    EXPECT_EQ(alerts.mShown.size(), 1u);
    EXPECT_NE(alerts.mPostscript.find("(299 more files)"), std::string::npos) << alerts.mPostscript;
    EXPECT_NE(alerts.mPostscript.find("): notes2.tvfl, notes3.tvfl"), std::string::npos) << alerts.mPostscript;
    for (QDBusPendingCall& call : flood) EXPECT_EQ(call.reply().type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(DocumentCount(), 1u) << "the untitled document stays, alone";
}

// Answers each question whether to save the document open, as ScriptedNavDialogs does, and counts how many
// are asked at once.
class CountingSaveQuestions : public ScriptedNavDialogs {
public:
    bool StartAskSaveChanges(const NavDialogRequest& inRequest, NavSaveChangesDone inDone) override {
        mMostAtOnce = std::max(mMostAtOnce, ++mAsking);
        return ScriptedNavDialogs::StartAskSaveChanges(inRequest, [this, inDone](NavUserAction inAction) {
            --mAsking;
            inDone(inAction);
        });
    }
    int mAsking = 0;
    int mMostAtOnce = 0;
};

// A program that asks for many documents in a burst has them opened one at a time, each asking its
// question once the one before is answered; when the user keeps the document open, the rest stay unopened
// and one notice says how many.
TEST_F(DBusInterface, ABurstOfOpensOfDocumentsIsAskedOneAtATime) {
    AppTest::RecordingNotices notices;
    CountingSaveQuestions questions;
    // The untitled document is unchanged, so the first file takes its place unasked.
    constexpr int kAsked = 30, kOpened = 6;
    questions.mSaveChangesAnswers.assign(kOpened - 1, kNavUserActionDontSaveChanges);
    questions.mSaveChangesAnswers.push_back(kNavUserActionCancel);
    std::vector<QDBusPendingCall> burst;
    for (int i = 1; i <= kAsked; ++i) {
        const std::filesystem::path path = mHome / ("lesson" + std::to_string(i) + ".tvfl");
        std::filesystem::copy_file(CORVANE_TEST_DATA "/document/two-snapshots.tvfl", path);
        QDBusMessage call = QDBusMessage::createMethodCall(mServer->baseService(), CCorvaneDBusAdaptor::kPath,
                                                           CCorvaneDBusAdaptor::kInterface, "Open");
        call << QString::fromStdString(path.string());
        burst.push_back(mClient->asyncCall(call, 20000));
    }
    ASSERT_TRUE(RunUntil([&] { return !notices.mPosted.empty(); }, std::chrono::seconds(20)));
    Idle();
    EXPECT_EQ(questions.mMostAtOnce, 1) << "questions were asked inside one another";
    EXPECT_EQ(questions.mRequests.size(), size_t(kOpened));
    for (QDBusPendingCall& call : burst) EXPECT_EQ(call.reply().type(), QDBusMessage::ReplyMessage);
    ASSERT_EQ(DocumentCount(), 1u);
    Str255 title;
    LDocument::sDocumentList.front()->GetDescriptor(title);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(title + 1), title[0]),
              "lesson" + std::to_string(kOpened) + ".tvfl")
        << "the last document opened before the user kept it stays";
    for (const auto& [rec, notice] : notices.mPosted) EXPECT_EQ(rec, notices.mPosted.front().first) << "one notice";
    const std::string told = notices.mPosted.back().second.text;
    EXPECT_NE(told.find(std::to_string(kAsked - kOpened) + " files that another program asked for were not opened"),
              std::string::npos)
        << told;
}

TEST_F(DBusInterface, QuitEndsTheRun) {
    EXPECT_EQ(Call("Quit").type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(mApp->IsQuitting());
    EXPECT_EQ(DocumentCount(), 0u);
}

}  // namespace
