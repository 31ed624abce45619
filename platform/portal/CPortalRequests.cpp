/*
 * Makes one portal request at a time into a blocking exchange. Ask subscribes to the request's
 * Response signal, calls the method, then runs a local event loop until Answered fills mReply and
 * quits it, or until time runs out. mPath holds the path listened on, and mReply and mWait link
 * Ask with the slot, so a second Ask must not start before the first returns.
 */
#include "CPortalRequests.h"

#include <QDBusObjectPath>
#include <QEventLoop>
#include <QTimer>

const QString CPortalRequests::kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString CPortalRequests::kObject = QStringLiteral("/org/freedesktop/portal/desktop");

namespace {
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
}

// A unique name such as ":1.42" loses its colon and turns its dots into underscores, giving
// "1_42", the spelling used in request and session paths.
CPortalRequests::CPortalRequests(QDBusConnection bus)
    : mBus(std::move(bus)), mOurName(mBus.baseService().mid(1).replace('.', '_')) {}

QString CPortalRequests::SessionPath(const QString& token) const {
    return kObject + "/session/" + mOurName + "/" + token;
}

CPortalRequests::SReply CPortalRequests::Ask(const QString& interface, const QString& method, QVariantList arguments,
                                             QVariantMap options, int callMs, int answerMs) {
    // The request's object path is made of our name on the bus and the token we choose, so it is known before
    // the call and its answer cannot slip past.
    const QString token = QStringLiteral("corvane%1").arg(++mTokens);
    options.insert(QStringLiteral("handle_token"), token);
    arguments << options;
    mReply = SReply();
    mPath = kObject + "/request/" + mOurName + "/" + token;
    // Subscribing comes before the call, since a Response sent before we listen would be lost and
    // the wait would run to its full length.
    Listen(mPath, true);
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kObject, interface, method);
    call.setArguments(arguments);
    const QDBusMessage reply = mBus.call(call, QDBus::Block, callMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        Listen(mPath, false);
        mReply.callReply = reply;
        mReply.whyNot = method + ": " + reply.errorMessage();
        return mReply;
    }
    mReply.callReply = reply;
    // Portals older than request tokens answer on a path of their own.
    const QString handle =
        reply.signature() == QLatin1String("o") ? reply.arguments().front().value<QDBusObjectPath>().path() : QString();
    if (!handle.isEmpty() && handle != mPath) {
        Listen(mPath, false);
        mPath = handle;
        Listen(mPath, true);
    }
    // With the answer already in, no loop is started: Answered would not run again to quit it, and
    // only the timer would.
    if (!mReply.answerCame) {
        QEventLoop wait;
        mWait = &wait;
        QTimer::singleShot(answerMs, &wait, &QEventLoop::quit);
        wait.exec();
        mWait = nullptr;
    }
    Listen(mPath, false);
    if (!mReply.answerCame) {
        // mPath may by now be the handle the portal returned, so Close goes to the request that
        // really exists.
        mBus.send(QDBusMessage::createMethodCall(kService, mPath, kRequest, QStringLiteral("Close")));
        mReply.whyNot = method + QStringLiteral(": the desktop did not answer within %1 seconds").arg(answerMs / 1000);
    } else if (!mReply.answer) {
        mReply.whyNot = method + ": " + mReply.whyNot;
    }
    return mReply;
}

void CPortalRequests::Answered(const QDBusMessage& response) {
    // The first answer stands, and a repeated signal cannot overwrite it.
    if (mReply.answerCame) return;
    mReply.answerCame = true;
    mReply.answer = CPortalAnswer::Read(response, mReply.whyNot);
    if (mWait != nullptr) mWait->quit();
}

void CPortalRequests::Listen(const QString& path, bool on) {
    const QString signal = QStringLiteral("Response");
    if (on) {
        mBus.connect(kService, path, kRequest, signal, this, SLOT(Answered(QDBusMessage)));
    } else {
        mBus.disconnect(kService, path, kRequest, signal, this, SLOT(Answered(QDBusMessage)));
    }
}
