// Notices on the desktop: each installed notice goes to the freedesktop
// notification service on the session bus; where no service answers, the
// program shows it in a small notice window of its own. The user closing
// the notice (or pressing its OK) answers it; what a notice offers to do is
// its button. A notice that asks for it also
// marks the program's windows as wanting attention.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <memory>
#include <vector>

#include "Notifications.h"

class QWidget;

class CDesktopNotifications : public QObject, public ANotificationSink {
    Q_OBJECT

public:
    static constexpr const char* kService = "org.freedesktop.Notifications";
    static constexpr const char* kPath = "/org/freedesktop/Notifications";
    static constexpr const char* kInterface = "org.freedesktop.Notifications";

    explicit CDesktopNotifications(QDBusConnection inBus = QDBusConnection::sessionBus());
    ~CDesktopNotifications() override;

    void Post(NMRec* inRec, const SNotice& inNotice) override;
    void Withdraw(NMRec* inRec) override;

    // The program's own window showing the record's notice, or nullptr.
    QWidget* GetNoticeWindow(const NMRec* inRec) const;

private slots:
    void NotificationClosed(uint inID, uint inReason);
    void ActionInvoked(uint inID, const QString& inKey);

private:
    // A window may go while its own button's click is being handled.
    struct SDeleteLater {
        void operator()(QWidget* inWindow) const;
    };
    struct SShown {
        NMRec* rec = nullptr;
        uint id = 0;           // the service's number; 0 until it answered
        bool pending = false;  // the service has not answered yet
        bool withdrawn = false;
        std::unique_ptr<QWidget, SDeleteLater> window;
    };

    SShown* Find(const NMRec* inRec);
    SShown* FindShown(uint inID);  // by the service's number
    void ShowOwnWindow(SShown& ioShown, const SNotice& inNotice);
    void Forget(const NMRec* inRec);
    void CloseOnService(uint inID);

    QDBusConnection mBus;
    std::vector<std::unique_ptr<SShown>> mShown;
};
