// The application's D-Bus interface: the received events of other programs
// (snapshot, projector, dashboard, keyboard) and the standard ones (open a
// file, quit, preferences, activate: the front window comes forward). Each call is carried out inside a framework step
// as HandleAppleEvent and answered then; a number nobody answers, a bad
// argument or an error becomes a D-Bus error. Open is answered once the file
// is handed to the application, before it is read, since a file that cannot
// be opened is told to the user in an alert that waits for a click; files
// that are no documents, asked for while that alert waits, are named in it.
// Opens past the documents a presenter can keep track of are refused.
#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QString>
#include <memory>
#include <string>

#include "AReceivedEvents.h"

class CBusOpenQueue;
class COpenFailureAlert;

class CCorvaneDBusAdaptor : public QDBusVirtualObject {
public:
    static constexpr const char* kService = "org.corvane.Corvane";
    static constexpr const char* kPath = "/org/corvane/Corvane";
    static constexpr const char* kInterface = "org.corvane.Corvane";

    CCorvaneDBusAdaptor(AReceivedEvents& inApp, QDBusConnection inConnection);
    ~CCorvaneDBusAdaptor() override;

    // Registers the object (and, with inClaimName, the service name); false when the bus refuses.
    bool Register(bool inClaimName);

    bool handleMessage(const QDBusMessage& inMessage, const QDBusConnection& inConnection) override;
    QString introspect(const QString& inPath) const override;

    // The received-event number of a method, 0 for none.
    static int EventNumberOf(const QString& inMethod);

private:
    bool HandleOpen(const QDBusMessage& inMessage, const QDBusConnection& inConnection);
    // The file at inPath opens as a document as far as a check before opening can tell; asks nothing of the user.
    bool LooksLikeADocument(const std::string& inPath) const;

    AReceivedEvents& mApp;
    std::shared_ptr<COpenFailureAlert> mOpenFailures;
    std::shared_ptr<CBusOpenQueue> mOpenQueue;
    QDBusConnection mConnection;
    bool mRegistered = false;
};
