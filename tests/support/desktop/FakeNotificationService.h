// The desktop's notification service as a test plays it: it takes the
// freedesktop Notify and CloseNotification calls on its own connection to a
// private bus, records them, and can close a notice or choose its action as
// the user would.
#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QStringList>
#include <QVariantMap>
#include <string>
#include <vector>

#include "CDesktopNotifications.h"

namespace AppTest {

class FakeNotificationService : public QDBusVirtualObject {
public:
    struct SNotify {
        uint id = 0;
        std::string body;
        QStringList actions;  // keys and labels, in pairs
        QVariantMap hints;
        int expire = -1;
        bool open = true;
    };

    // Claims the service's name on a connection of its own to the bus at inAddress.
    explicit FakeNotificationService(const QString& inAddress, const QString& inName = "fake-notifications")
        : mName(inName), mBus(QDBusConnection::connectToBus(inAddress, inName)) {
        mRegistered = mBus.registerVirtualObject(CDesktopNotifications::kPath, this) &&
                      mBus.registerService(CDesktopNotifications::kService);
    }
    ~FakeNotificationService() override {
        mBus.unregisterService(CDesktopNotifications::kService);
        mBus.unregisterObject(CDesktopNotifications::kPath);
        QDBusConnection::disconnectFromBus(mName);
    }
    bool IsRegistered() const { return mRegistered; }

    bool handleMessage(const QDBusMessage& inMessage, const QDBusConnection& inConnection) override {
        const QVariantList args = inMessage.arguments();
        if (inMessage.member() == "Notify" && args.size() == 8) {
            SNotify notice;
            notice.id = ++mLastID;
            notice.body = args[4].toString().toStdString();
            notice.actions = args[5].toStringList();
            notice.hints = qdbus_cast<QVariantMap>(args[6]);
            notice.expire = args[7].toInt();
            mNotices.push_back(notice);
            inConnection.send(inMessage.createReply(QVariant::fromValue(notice.id)));
            return true;
        }
        if (inMessage.member() == "CloseNotification" && args.size() == 1) {
            Close(args[0].toUInt(), 3);
            inConnection.send(inMessage.createReply());
            return true;
        }
        return false;
    }
    QString introspect(const QString&) const override { return {}; }

    // The user dismisses the notice (reason 2).
    void Dismiss(uint inID) { Close(inID, 2); }
    // The user chooses the notice's action of that key; the service then closes it, as services do.
    void Invoke(uint inID, const QString& inKey) {
        QDBusMessage signal = QDBusMessage::createSignal(CDesktopNotifications::kPath,
                                                         CDesktopNotifications::kInterface, "ActionInvoked");
        signal << inID << inKey;
        mBus.send(signal);
        Dismiss(inID);
    }

    std::vector<SNotify> mNotices;
    // The bodies of the notices still open.
    std::vector<std::string> Open() const {
        std::vector<std::string> open;
        for (const SNotify& notice : mNotices) {
            if (notice.open) open.push_back(notice.body);
        }
        return open;
    }
    std::vector<std::string> Bodies() const {
        std::vector<std::string> bodies;
        for (const SNotify& notice : mNotices) bodies.push_back(notice.body);
        return bodies;
    }

private:
    void Close(uint inID, uint inReason) {
        for (SNotify& notice : mNotices) {
            if (notice.id != inID || !notice.open) continue;
            notice.open = false;
            QDBusMessage signal = QDBusMessage::createSignal(CDesktopNotifications::kPath,
                                                             CDesktopNotifications::kInterface, "NotificationClosed");
            signal << inID << inReason;
            mBus.send(signal);
        }
    }

    QString mName;
    QDBusConnection mBus;
    bool mRegistered = false;
    uint mLastID = 0;
};

}  // namespace AppTest
