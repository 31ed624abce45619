/*
 * Turns logind's sleep signal into calls of mSleepMessage, with a delay lock to make logind wait.
 * The constructor asks for the lock and connects the signal to mRelay, whose toggled leads to
 * PrepareForSleep. From then on each sleep drops the lock and each wake-up calls TakeLock again.
 */
#include "CLogindSleepWatcher.h"

#include <QAction>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include "ProductIdentity.h"

CLogindSleepWatcher::CLogindSleepWatcher(QDBusConnection inBus, QString inReason,
                                         std::function<long(long)> inSleepMessage)
    : mBus(std::move(inBus)), mReason(std::move(inReason)), mSleepMessage(std::move(inSleepMessage)) {
    if (!mBus.isConnected() || mBus.interface() == nullptr) return;
    if (!mBus.interface()->isServiceRegistered(kService).value()) return;
    TakeLock();
    mRelay = std::make_unique<QAction>();
    mRelay->setCheckable(true);
    // toggled fires only on a change and the action starts unchecked, so a first false or a
    // repeated true does not reach PrepareForSleep.
    QObject::connect(mRelay.get(), &QAction::toggled, [this](bool sleeping) { PrepareForSleep(sleeping); });
    mInstalled = mBus.connect(kService, kPath, kInterface, "PrepareForSleep", mRelay.get(), SLOT(setChecked(bool)));
}

CLogindSleepWatcher::~CLogindSleepWatcher() {
    mPending.reset();
    if (mInstalled)
        mBus.disconnect(kService, kPath, kInterface, "PrepareForSleep", mRelay.get(), SLOT(setChecked(bool)));
}

void CLogindSleepWatcher::TakeLock() {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Inhibit");
    call << QStringLiteral("sleep") << QString::fromStdString(ProductIdentity::Get().mName) << mReason
         << QStringLiteral("delay");
    // Answered later, so that start-up and wake-up never wait for logind.
    auto* pending = new QDBusPendingCallWatcher(mBus.asyncCall(call, 5000));
    // Deletes the watcher of an earlier call still waiting, so its answer can no longer set mLock.
    mPending.reset(pending);
    QObject::connect(pending, &QDBusPendingCallWatcher::finished, [this](QDBusPendingCallWatcher* done) {
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *done;
        mLock = reply.isValid() ? reply.value() : QDBusUnixFileDescriptor();
        done->deleteLater();
        // deleteLater already disposes of the watcher; without the release mPending would delete
        // it a second time.
        mPending.release();
    });
}

void CLogindSleepWatcher::PrepareForSleep(bool inSleeping) {
    if (inSleeping) {
        // Must return before the lock goes, since logind waits only while it is held.
        mSleepMessage(2);
        // Letting the lock go lets the system sleep.
        mLock = QDBusUnixFileDescriptor();
    } else {
        mSleepMessage(3);
        TakeLock();
    }
}
