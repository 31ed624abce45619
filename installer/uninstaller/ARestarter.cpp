/*
 * Sends logind's Reboot call over the system bus and turns an error reply into text for the
 * caller.
 */
#include "ARestarter.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>

bool ALogindRestarter::Restart(std::string& outError) {
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.login1", "/org/freedesktop/login1",
                                                       "org.freedesktop.login1.Manager", "Reboot");
    call << true;  // interactive: logind may ask for rights
    // This blocks until the reply comes. An unreachable bus also yields an error message, so it
    // takes the failure path below.
    const QDBusMessage reply = QDBusConnection::systemBus().call(call);
    if (reply.type() != QDBusMessage::ErrorMessage) return true;
    outError = (reply.errorName() + ": " + reply.errorMessage()).toStdString();
    return false;
}
