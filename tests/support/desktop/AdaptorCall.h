// A call of one of the program's D-Bus methods from a client connection, with
// the program's framework steps run until the answer comes.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QVariantList>
#include <chrono>

#include "CCorvaneDBusAdaptor.h"
#include "ProgramWait.h"

namespace AppTest {

template <class App>
QDBusMessage CallAdaptor(App& app, QDBusConnection& server, QDBusConnection& client, const QString& method,
                         const QVariantList& args) {
    QDBusMessage call = QDBusMessage::createMethodCall(server.baseService(), CCorvaneDBusAdaptor::kPath,
                                                       CCorvaneDBusAdaptor::kInterface, method);
    call.setArguments(args);
    QDBusPendingCall pending = client.asyncCall(call, 5000);
    // The answer arrives on the connection's own thread; the watcher posts its end to this one, so a framework
    // step that sleeps until there is something to do wakes for it.
    const QDBusPendingCallWatcher watcher(pending);
    ProgramWait::RunUntil(
        app, [&] { return pending.isFinished(); }, std::chrono::seconds(5));
    return pending.reply();
}

}  // namespace AppTest
