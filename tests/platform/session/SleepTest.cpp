/*
 * Plays logind on a private D-Bus daemon and checks how the sleep watcher answers it. The watcher
 * and the fake each have their own connection, so calls and signals really cross the bus. The
 * watcher asks for a delay lock, the test announces sleep or wake-up, and the watcher's callback
 * records the resulting message. Nothing arrives unless events are processed, so the tests pump
 * the event loop until the expected state shows.
 */
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <vector>

#include "CLogindSleepWatcher.h"
#include "PrivateBus.h"

namespace {

// Made on the first call and never deleted, so the one application object serves all the tests
// here. The arguments are static because Qt keeps referring to them.
QGuiApplication& Qt() {
    static int argc = 1;
    static char name[] = "platform_session_tests";
    static char* argv[] = {name, nullptr};
    static auto* app = new QGuiApplication(argc, argv);
    return *app;
}

// Logind's side: hands out a delay lock (one end of a pipe) and counts the locks taken.
class FakeLogind : public QDBusVirtualObject {
public:
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        // False tells Qt that the call was not handled here.
        if (message.member() != "Inhibit") return false;
        mInhibits.push_back(message.arguments());
        int ends[2];
        if (pipe(ends) != 0) return false;
        QDBusUnixFileDescriptor lock(ends[0]);
        // The Qt descriptor object holds its own duplicate, so the original read end can be closed
        // at once.
        close(ends[0]);
        // The write end stays open until the fake is destroyed.
        mHeld.push_back(ends[1]);
        connection.send(message.createReply(QVariant::fromValue(lock)));
        return true;
    }
    QString introspect(const QString&) const override { return {}; }
    ~FakeLogind() override {
        for (int fd : mHeld) close(fd);
    }
    std::vector<QVariantList> mInhibits;
    std::vector<int> mHeld;
};

class LogindSleep : public ::testing::Test {
protected:
    void SetUp() override {
        Qt();
        // Skipping returns from SetUp before the connections are made, which is why TearDown tests
        // both pointers for null.
        if (mBus.Address().isEmpty()) GTEST_SKIP() << "dbus-daemon is not available";
        mLogindBus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(mBus.Address(), "fake-logind"));
        mAppBus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(mBus.Address(), "sleep-app"));
        // The object is registered before the service name, so whoever sees the name finds the
        // object already answering.
        ASSERT_TRUE(mLogindBus->registerVirtualObject(CLogindSleepWatcher::kPath, &mLogind));
        ASSERT_TRUE(mLogindBus->registerService(CLogindSleepWatcher::kService));
    }
    void TearDown() override {
        // The watcher goes first, while the connection it was given is still up.
        mWatcher.reset();
        if (mLogindBus) {
            mLogindBus->unregisterObject(CLogindSleepWatcher::kPath);
            QDBusConnection::disconnectFromBus("fake-logind");
        }
        if (mAppBus) QDBusConnection::disconnectFromBus("sleep-app");
    }
    void Announce(bool sleeping) {
        QDBusMessage signal =
            QDBusMessage::createSignal(CLogindSleepWatcher::kPath, CLogindSleepWatcher::kInterface, "PrepareForSleep");
        signal << sleeping;
        mLogindBus->send(signal);
    }
    // Handles events in slices of up to 20 ms for about five seconds at most. The condition is
    // asked once more at the end, so success in the last slice still counts.
    template <class Done>
    bool PumpUntil(Done done) {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    AppTest::PrivateBus mBus;
    FakeLogind mLogind;
    std::unique_ptr<QDBusConnection> mLogindBus;
    std::unique_ptr<QDBusConnection> mAppBus;
    std::unique_ptr<CLogindSleepWatcher> mWatcher;
    std::vector<long> mMessages;
};

TEST_F(LogindSleep, HoldsADelayLockAndTurnsSleepAndWakeIntoDemandAndWakeUp) {
    mWatcher = std::make_unique<CLogindSleepWatcher>(*mAppBus, "Stopping the boards", [this](long message) {
        mMessages.push_back(message);
        return 0L;
    });
    ASSERT_TRUE(mWatcher->IsInstalled());
    ASSERT_TRUE(PumpUntil([&] { return mWatcher->HoldsLock(); }));
    // Inhibit takes what, who, why and mode in that order, so 0, 2 and 3 below are what, why and
    // mode.
    ASSERT_EQ(mLogind.mInhibits.size(), 1u);
    EXPECT_EQ(mLogind.mInhibits[0].at(0).toString(), "sleep");
    EXPECT_EQ(mLogind.mInhibits[0].at(2).toString(), "Stopping the boards");
    EXPECT_EQ(mLogind.mInhibits[0].at(3).toString(), "delay");

    Announce(true);
    ASSERT_TRUE(PumpUntil([&] { return mMessages.size() == 1; }));
    // The callback gets 2 for going to sleep and, further down, 3 for waking.
    EXPECT_EQ(mMessages[0], 2);
    EXPECT_FALSE(mWatcher->HoldsLock()) << "the lock goes so that the system may sleep";

    Announce(false);
    ASSERT_TRUE(PumpUntil([&] { return mMessages.size() == 2; }));
    EXPECT_EQ(mMessages[1], 3);
    // Pumped again, because the new lock comes only with the reply to a second Inhibit call.
    EXPECT_TRUE(PumpUntil([&] { return mWatcher->HoldsLock(); }));
    EXPECT_EQ(mLogind.mInhibits.size(), 2u) << "taken again after the wake-up";
}

TEST_F(LogindSleep, NothingIsInstalledWithoutLogindOnTheBus) {
    // The fake's object stays registered; giving up the name alone must make the watcher count as
    // not installed.
    mLogindBus->unregisterService(CLogindSleepWatcher::kService);
    CLogindSleepWatcher watcher(*mAppBus, "Stopping the boards", [](long) { return 0L; });
    EXPECT_FALSE(watcher.IsInstalled());
    EXPECT_TRUE(mLogind.mInhibits.empty());
}

}  // namespace
