/*
 * Runs the application's D-Bus adaptor against a private dbus-daemon, so the desktop's own session
 * bus plays no part. The fixture holds two connections to that bus, one that serves the adaptor
 * and one that calls it, both inside the test process. A call is therefore sent asynchronously,
 * and the test itself steps the application until the answer arrives. The tests then compare the
 * answer with what happened to the documents.
 */
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QElapsedTimer>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../document/DocumentTestSupport.h"
#include "../startup/AppTestSupport.h"
#include "CCorvaneDBusAdaptor.h"
#include "CCorvaneDoc.h"
#include "CPenList.h"
#include "CWhiteboard.h"

extern char** environ;

namespace {

// A bus of the test's own: dbus-daemon with the session configuration, on a socket it chooses.
class PrivateBus {
public:
    // The daemon prints its address on descriptor 1, which is the pipe's write end, and the
    // constructor blocks until a whole line has come. A failed pipe or spawn leaves mAddress
    // empty, which SetUp takes as having no bus.
    PrivateBus() {
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        char a0[] = "dbus-daemon", a1[] = "--session", a2[] = "--nofork", a3[] = "--print-address=1";
        char* argv[] = {a0, a1, a2, a3, nullptr};
        if (posix_spawnp(&mPid, "dbus-daemon", &actions, nullptr, argv, environ) != 0) mPid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent drops its write end so that read returns 0 if the daemon exits without
        // printing. With it still open here, the loop below would wait for ever.
        close(out[1]);
        char buffer[512] = {0};
        ssize_t total = 0;
        // A read may deliver part of the line, so the pieces are gathered until a newline shows
        // up. The last byte of the buffer stays zero and ends the string.
        while (mPid > 0 && total < ssize_t(sizeof buffer) - 1) {
            const ssize_t got = read(out[0], buffer + total, sizeof buffer - 1 - total);
            if (got <= 0) break;
            total += got;
            if (std::memchr(buffer, '\n', total) != nullptr) break;
        }
        close(out[0]);
        mAddress = QString::fromLatin1(buffer).trimmed();
    }
    ~PrivateBus() {
        if (mPid > 0) {
            kill(mPid, SIGTERM);
            // Reaps the daemon, which would otherwise remain a zombie until the test program ends.
            waitpid(mPid, nullptr, 0);
        }
    }
    const QString& Address() const { return mAddress; }

private:
    pid_t mPid = -1;
    QString mAddress;
};

class DBusInterface : public AppTest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Skipping returns from SetUp before mServer and mClient exist, and TearDown still runs,
        // which is why it tests both pointers.
        if (mBus.Address().isEmpty()) GTEST_SKIP() << "dbus-daemon is not available";
        // Qt keeps connections by name, so two names give two separate connections to the same
        // bus. TearDown closes them by these names.
        mServer = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(mBus.Address(), "corvane-app"));
        mClient = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(mBus.Address(), "corvane-client"));
        ASSERT_TRUE(mServer->isConnected());
        Start().StartUp();
        Idle();
        mAdaptor = std::make_unique<CCorvaneDBusAdaptor>(*mApp, *mServer);
        ASSERT_TRUE(mAdaptor->Register(false));
    }
    void TearDown() override {
        // The adaptor goes first, while the connection and the application it was constructed with
        // still exist.
        mAdaptor.reset();
        if (mServer) QDBusConnection::disconnectFromBus("corvane-app");
        if (mClient) QDBusConnection::disconnectFromBus("corvane-client");
        AppFixture::TearDown();
    }
    // Calls the method and runs framework steps until the answer comes.
    QDBusMessage Call(const QString& method, const QVariantList& args = {}) {
        QDBusMessage call = QDBusMessage::createMethodCall(mServer->baseService(), CCorvaneDBusAdaptor::kPath,
                                                           CCorvaneDBusAdaptor::kInterface, method);
        call.setArguments(args);
        // A blocking call would keep the loop below from running, and that loop is what steps the
        // application.
        QDBusPendingCall pending = mClient->asyncCall(call, 5000);
        QElapsedTimer timer;
        timer.start();
        while (!pending.isFinished() && timer.elapsed() < 5000) mApp->ProcessNextEvent();
        // If the time ran out first, the message has the type InvalidMessage, so it passes for
        // neither a reply nor an error.
        return pending.reply();
    }

    // Declared first and so destroyed last: the daemon outlives the objects that use its bus.
    PrivateBus mBus;
    std::unique_ptr<QDBusConnection> mServer;
    std::unique_ptr<QDBusConnection> mClient;
    std::unique_ptr<CCorvaneDBusAdaptor> mAdaptor;
};

TEST_F(DBusInterface, SnapshotReachesTheFrontDocumentInsideAFrameworkStep) {
    CCorvaneDoc* doc = CCorvaneDocApp::FindFrontDoc();
    ASSERT_NE(doc, nullptr);
    DocTest::Draw(mApp->GetWhiteboard()->GetLivePage(), 1000, 1000);
    const QDBusMessage reply = Call("Snapshot");
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(doc->GetSnapList().Count(), 1);
}

// Covers a surplus argument, a path to a file that is not there, a missing argument and the method
// name Format, where only the message type is checked. The count at the end shows that the
// rejected Snapshot call took no snapshot.
TEST_F(DBusInterface, BadCallsBecomeErrorsAndChangeNothing) {
    EXPECT_EQ(Call("Snapshot", {42}).errorName(), "org.freedesktop.DBus.Error.InvalidArgs");
    EXPECT_EQ(Call("Open", {QString::fromStdString((mHome / "missing.tvfl").string())}).errorName(),
              "org.freedesktop.DBus.Error.InvalidArgs");
    EXPECT_EQ(Call("Open").errorName(), "org.freedesktop.DBus.Error.InvalidArgs");
    EXPECT_EQ(Call("Format").type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(CCorvaneDocApp::FindFrontDoc()->GetSnapList().Count(), 0);
}

// The reply has to reach the client although the call ends the run.
TEST_F(DBusInterface, QuitEndsTheRun) {
    EXPECT_EQ(Call("Quit").type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(mApp->IsQuitting());
    EXPECT_EQ(DocumentCount(), 0u);
}

}  // namespace
