// Requests to a desktop portal: a method that answers later through a request
// object, and the wait for that answer in an event loop of the calling thread
// (a thread of the conversation's own, never the main thread's), bounded in
// time. Answers are read by CPortalAnswer, so any form of them is safe.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

#include "CPortalAnswer.h"

class QEventLoop;

class CPortalRequests : public QObject {
    Q_OBJECT
public:
    static const QString kService;
    static const QString kObject;

    struct SReply {
        std::optional<CPortalAnswer> answer;  // nothing: see callReply and whyNot
        QDBusMessage callReply;               // the call's own reply, an error where the call failed
        bool answerCame = false;              // an answer came, though perhaps of another form (whyNot)
        QString whyNot;
    };

    explicit CPortalRequests(QDBusConnection bus);

    // The path of the session the portal makes for the token we choose, under our name on the bus.
    QString SessionPath(const QString& token) const;

    // Calls method with arguments and options (a handle token added) within callMs, and waits answerMs at most
    // for its answer; a request that did not answer is closed, so no dialog of it waits for the user.
    SReply Ask(const QString& interface, const QString& method, QVariantList arguments, QVariantMap options, int callMs,
               int answerMs);

public slots:
    void Answered(const QDBusMessage& response);

private:
    void Listen(const QString& path, bool on);

    QDBusConnection mBus;
    QString mOurName;  // our unique name on the bus, as portals spell it in paths
    QString mPath;
    int mTokens = 0;
    SReply mReply;
    QEventLoop* mWait = nullptr;
};
