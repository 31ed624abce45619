/*
 * Answers D-Bus method calls on a virtual object by handing them to the application in later
 * framework steps. handleMessage sorts a call: a method without arguments becomes an event number,
 * and its reply is sent after the event has run, while Open goes through HandleOpen into the queue
 * and is answered once it is queued. HandleOpen also notes the path with the failure alert, and
 * the queued opening takes that request back before it opens the file. Register puts the object on
 * the bus, and the destructor takes it off again.
 */
#include "CCorvaneDBusAdaptor.h"

#include <QDBusMessage>
#include <QFileInfo>

#include "AlertSink.h"
#include "AppCommands.h"
#include "CBusOpenQueue.h"
#include "COpenFailureAlert.h"
#include "EventPump.h"
#include "Files.h"

namespace {

struct SMethod {
    const char* name;
    int number;
};
// Both EventNumberOf and introspect read this table, so a row added here is answered and published
// together. Its number must not be 0, which stands for no such method.
constexpr SMethod kMethods[] = {
    {"Snapshot", ae_Snapshot},
    {"ToggleProjector", ae_ToggleProjector},
    {"ToggleDashboard", ae_ToggleDashboard},
    {"ToggleKeyboard", ae_ToggleKeyboard},
    {"Quit", ae_Quit},
    {"Preferences", ae_Preferences},
    {"Activate", ae_ReopenApplication},
};
constexpr const char* kOpen = "Open";

}  // namespace

CCorvaneDBusAdaptor::CCorvaneDBusAdaptor(AReceivedEvents& inApp, QDBusConnection inConnection)
    : mApp(inApp),
      mOpenFailures(std::make_shared<COpenFailureAlert>(
          [this](const std::string& inPath) { return LooksLikeADocument(inPath); })),
      mOpenQueue(std::make_shared<CBusOpenQueue>()),
      mConnection(std::move(inConnection)) {}

CCorvaneDBusAdaptor::~CCorvaneDBusAdaptor() {
    if (mRegistered) mConnection.unregisterObject(kPath);
}

bool CCorvaneDBusAdaptor::Register(bool inClaimName) {
    if (!mConnection.isConnected()) return false;
    mRegistered = mConnection.registerVirtualObject(kPath, this);
    // The outcome of claiming the name does not change the answer: true means the object is
    // registered.
    if (mRegistered && inClaimName) mConnection.registerService(kService);
    return mRegistered;
}

int CCorvaneDBusAdaptor::EventNumberOf(const QString& inMethod) {
    for (const SMethod& method : kMethods) {
        if (inMethod == QLatin1String(method.name)) return method.number;
    }
    return 0;
}

bool CCorvaneDBusAdaptor::handleMessage(const QDBusMessage& inMessage, const QDBusConnection& inConnection) {
    // Returning false leaves the error reply to Qt.
    if (inMessage.type() != QDBusMessage::MethodCallMessage || inMessage.interface() != QLatin1String(kInterface)) {
        return false;
    }
    const QString method = inMessage.member();
    const int number = EventNumberOf(method);
    // Open is not in the table, so its number is 0 and it must be caught before the test for 0
    // below.
    if (method == QLatin1String(kOpen)) return HandleOpen(inMessage, inConnection);
    if (number == 0) {
        return false;
    }
    if (!inMessage.arguments().isEmpty()) {
        inConnection.send(inMessage.createErrorReply(QDBusError::InvalidArgs, method + " takes no arguments"));
        return true;
    }
    // The reply comes from the posted step, so Qt is told not to answer this call itself. The step
    // keeps its own copies of the message and the connection, since the references need not
    // outlast this function.
    inMessage.setDelayedReply(true);
    QDBusConnection connection = inConnection;
    QDBusMessage call = inMessage;
    AReceivedEvents* app = &mApp;
    UEventPump::PostFrameworkCall([app, number, connection, call]() mutable {
        try {
            const bool handled = app->HandleAppleEvent(number);
            connection.send(handled ? call.createReply()
                                    : call.createErrorReply(QDBusError::UnknownMethod, "Not answered by Corvane"));
        } catch (...) {
            // The caller gets its error before the exception travels on; otherwise it would wait
            // until its call timed out.
            connection.send(call.createErrorReply(QDBusError::Failed, "Corvane could not carry out the request"));
            throw;  // the framework step reports it as it reports any error
        }
    });
    return true;
}

bool CCorvaneDBusAdaptor::HandleOpen(const QDBusMessage& inMessage, const QDBusConnection& inConnection) {
    const QVariantList args = inMessage.arguments();
    // One argument of exactly the string type is required; a call with two paths, or with a list
    // of them, is refused.
    if (args.size() != 1 || args.front().typeId() != QMetaType::QString) {
        inConnection.send(inMessage.createErrorReply(QDBusError::InvalidArgs, "Open takes one file path"));
        return true;
    }
    // Only an existing regular file is handed on, by its absolute path.
    const QFileInfo file(args.front().toString());
    const std::string path = file.absoluteFilePath().toStdString();
    FSSpec spec;
    if (!file.isFile() || FileSystem::MakeSpec(path, spec) != noErr) {
        inConnection.send(inMessage.createErrorReply(QDBusError::InvalidArgs, "No such file"));
        return true;
    }
    AReceivedEvents* app = &mApp;
    std::shared_ptr<COpenFailureAlert> failures = mOpenFailures;
    const bool queued = mOpenQueue->Add([app, spec, path, failures]() mutable {
        // A file that is no document, named meanwhile in the alert of another, is not tried again.
        if (!failures->TakeRequest(path)) return true;
        // A false answer makes the queue drop the files still waiting, so it is kept for an
        // OpenDocumentFile that answered false.
        bool opened = true;
        failures->RunOpening([&] { opened = app->OpenDocumentFile(spec); });
        return opened;
    });
    if (!queued) {
        inConnection.send(inMessage.createErrorReply(
            QDBusError::LimitsExceeded, QStringLiteral("Too many files are waiting to be opened by Corvane")));
        return true;
    }
    // What the opening finds is the user's to read, in an alert that waits for a click: the caller has its
    // answer before that.
    mOpenFailures->Request(path);
    inConnection.send(inMessage.createReply());
    return true;
}

bool CCorvaneDBusAdaptor::LooksLikeADocument(const std::string& inPath) const {
    FSSpec spec;
    if (FileSystem::MakeSpec(inPath, spec) != noErr) return false;
    // The check reports what it finds in an alert: here it is kept from the user.
    const RecordingAlertSink quiet;
    try {
        mApp.CheckDocumentFile(spec);
        return true;
    } catch (...) {
        return false;
    }
}

QString CCorvaneDBusAdaptor::introspect(const QString&) const {
    QString xml = QStringLiteral("<interface name=\"%1\">").arg(QLatin1String(kInterface));
    for (const SMethod& method : kMethods)
        xml += QStringLiteral("<method name=\"%1\"/>").arg(QLatin1String(method.name));
    xml += QStringLiteral("<method name=\"Open\"><arg name=\"path\" type=\"s\" direction=\"in\"/></method>");
    xml += QStringLiteral("</interface>");
    return xml;
}
