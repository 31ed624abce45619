// The system's sleep, as systemd-logind announces it: a delay lock held
// while awake, PrepareForSleep(true) handed to the application as a sleep
// demand before the lock is let go, and PrepareForSleep(false) as the
// wake-up, after which the lock is taken again. Without logind on the bus
// nothing is installed. Logind has no request phase, so a refusal only
// means that the boards keep running.
#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QDBusPendingCallWatcher;

class CLogindSleepWatcher {
public:
    static constexpr const char* kService = "org.freedesktop.login1";
    static constexpr const char* kPath = "/org/freedesktop/login1";
    static constexpr const char* kInterface = "org.freedesktop.login1.Manager";

    // inSleepMessage gets 2 before sleep and 3 after wake (the sleep queue's demand and wake-up);
    // inReason tells the user what the lock holds the sleep back for.
    CLogindSleepWatcher(QDBusConnection inBus, QString inReason, std::function<long(long)> inSleepMessage);
    ~CLogindSleepWatcher();
    CLogindSleepWatcher(const CLogindSleepWatcher&) = delete;
    CLogindSleepWatcher& operator=(const CLogindSleepWatcher&) = delete;

    // False when the bus has no logind; nothing is watched then.
    bool IsInstalled() const { return mInstalled; }
    // The lock comes with logind's answer, after the constructor and after each wake-up.
    bool HoldsLock() const { return mLock.isValid(); }

private:
    void TakeLock();
    void PrepareForSleep(bool inSleeping);

    QDBusConnection mBus;
    QString mReason;
    std::function<long(long)> mSleepMessage;
    QDBusUnixFileDescriptor mLock;
    std::unique_ptr<QDBusPendingCallWatcher> mPending;  // the lock asked for and not yet answered
    // The signal's bool arrives through a checkable action's slot, so no meta-object of our own is needed.
    std::unique_ptr<QAction> mRelay;
    bool mInstalled = false;
};
