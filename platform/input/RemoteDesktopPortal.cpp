#include "RemoteDesktopPortal.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QThread>
#include <QVariantMap>
#include <algorithm>
#include <atomic>
#include <limits>

#include "CPortalRequests.h"

namespace {

const QString& kService = CPortalRequests::kService;
const QString& kObject = CPortalRequests::kObject;
const QString kRemoteDesktop = QStringLiteral("org.freedesktop.portal.RemoteDesktop");
const QString kScreenCast = QStringLiteral("org.freedesktop.portal.ScreenCast");
const QString kSession = QStringLiteral("org.freedesktop.portal.Session");
const QString kSessionToken = QStringLiteral("corvane");

constexpr UInt32 kKeyboard = 1;
constexpr UInt32 kPointer = 2;
constexpr UInt32 kMonitor = 1;
// The portal answers a setup step at once; the user may take a while to decide on the session.
constexpr int kStepAnswerMs = 25000;
constexpr int kUserAnswerMs = 120000;
constexpr int kCloseAnswerMs = 5000;

std::atomic<int> gNextConnection{1};

// A property of the portal, as an unsigned number; nothing when the portal or the interface is not there.
bool GetPortalNumber(QDBusConnection& bus, const QString& interface, const QString& name, UInt32& outValue,
                     QString& outError) {
    QDBusMessage get =
        QDBusMessage::createMethodCall(kService, kObject, QStringLiteral("org.freedesktop.DBus.Properties"), "Get");
    get << interface << name;
    const QDBusMessage reply = bus.call(get, QDBus::Block, kStepAnswerMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        outError = interface + "." + name + ": " + reply.errorMessage();
        return false;
    }
    const QVariant value = reply.signature() == QLatin1String("v")
                               ? reply.arguments().front().value<QDBusVariant>().variant()
                               : QVariant();
    if (value.metaType() != QMetaType::fromType<uint>()) {
        outError = interface + "." + name + " is no number";
        return false;
    }
    outValue = value.toUInt();
    return true;
}

// The monitors of the Start answer; a stream without a position and a size is left out, since nothing can be
// placed there.
std::vector<CRemoteDesktopSession::SStream> ReadStreams(const CPortalAnswer& answer, QString& outWhyNot) {
    std::vector<CRemoteDesktopSession::SStream> streams;
    const auto given = answer.Streams(QStringLiteral("streams"), outWhyNot);
    if (!given) return streams;
    for (const CPortalAnswer::SStream& stream : *given) {
        if (!stream.left || !stream.width || *stream.width <= 0 || *stream.height <= 0) continue;
        streams.push_back({stream.node, *stream.left, *stream.top, *stream.width, *stream.height});
    }
    if (streams.empty() && outWhyNot.isEmpty()) outWhyNot = QStringLiteral("the portal gave no stream with a place");
    return streams;
}

// A stream may lie anywhere in the 32-bit frame and be as large as it: the distance along an axis takes 33 bits,
// and its square more than 64, so the square is a double (exact enough to choose the nearest).
double DistanceSquared(const CRemoteDesktopSession::SStream& stream, SInt32 x, SInt32 y) {
    const auto away = [](SInt64 at, SInt64 first, SInt64 size) {
        return double(at < first ? first - at : std::max<SInt64>(0, at - (first + size - 1)));
    };
    const double dx = away(x, stream.left, stream.width);
    const double dy = away(y, stream.top, stream.height);
    return dx * dx + dy * dy;
}

}  // namespace

struct CRemoteDesktopSession::SLink {
    QString name;
    QDBusConnection bus;
    QDBusObjectPath session;

    SLink(QString inName, QDBusConnection inBus) : name(std::move(inName)), bus(std::move(inBus)) {}
    ~SLink() { QDBusConnection::disconnectFromBus(name); }

    // The portal would end the session once our connection goes; closing it first ends it for sure. The
    // call is waited for, since the connection goes next.
    void Close() {
        if (session.path().isEmpty()) return;
        QDBusMessage close = QDBusMessage::createMethodCall(kService, session.path(), kSession, "Close");
        bus.call(close, QDBus::Block, kCloseAnswerMs);
    }

    void Notify(const QString& method, const QVariantList& arguments) {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kObject, kRemoteDesktop, method);
        call.setArguments(QVariantList{QVariant::fromValue(session), QVariantMap()} + arguments);
        call.setAutoStartService(false);
        bus.send(call);
    }
};

namespace {

struct SOpening {
    std::unique_ptr<CRemoteDesktopSession::SLink> link;
    std::vector<CRemoteDesktopSession::SStream> streams;
    CRemoteDesktopSession::EOutcome outcome = CRemoteDesktopSession::EOutcome::NotOffered;
    QString whyNot;
};

// The whole conversation with the portal, on a thread of its own.
void Converse(const std::string& busAddress, SOpening& opening) {
    using EOutcome = CRemoteDesktopSession::EOutcome;
    const QString name = QStringLiteral("corvane-remote-desktop-%1").arg(gNextConnection++);
    QDBusConnection bus = busAddress.empty() ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, name)
                                             : QDBusConnection::connectToBus(QString::fromStdString(busAddress), name);
    opening.link = std::make_unique<CRemoteDesktopSession::SLink>(name, bus);
    CRemoteDesktopSession::SLink& link = *opening.link;
    if (!bus.isConnected()) {
        opening.whyNot = "there is no session bus (" + bus.lastError().message() + ")";
        return;
    }
    UInt32 devices = 0, sources = 0;
    QString error;
    if (!GetPortalNumber(bus, kRemoteDesktop, QStringLiteral("AvailableDeviceTypes"), devices, error) ||
        !GetPortalNumber(bus, kScreenCast, QStringLiteral("AvailableSourceTypes"), sources, error)) {
        opening.whyNot = "the desktop offers no remote-desktop portal (" + error + ")";
        return;
    }
    if ((devices & (kKeyboard | kPointer)) != (kKeyboard | kPointer) || (sources & kMonitor) == 0) {
        opening.whyNot = "the desktop's remote-desktop portal offers no pointer and keyboard on its monitors";
        return;
    }

    opening.outcome = EOutcome::Refused;
    CPortalRequests requests(bus);
    const auto failed = [&](const CPortalRequests::SReply& reply) {
        if (reply.answer && reply.answer->Code() == 0) return false;
        opening.whyNot = !reply.answer               ? reply.whyNot
                         : reply.answer->Code() == 1 ? QStringLiteral("the user did not allow it")
                                                     : QStringLiteral("the desktop refused it");
        return true;
    };
    CPortalRequests::SReply reply = requests.Ask(
        kRemoteDesktop, "CreateSession", {}, {{"session_handle_token", kSessionToken}}, kStepAnswerMs, kStepAnswerMs);
    if (failed(reply)) return;
    // Only the session the portal makes for our name and token is ours to post into and to close.
    const QString session = reply.answer->ObjectPath(QStringLiteral("session_handle")).value_or(QString());
    if (session != requests.SessionPath(kSessionToken)) {
        opening.whyNot = "the portal named a session that is not ours (" + session.left(120) + ")";
        return;
    }
    link.session = QDBusObjectPath(session);
    const QVariant handle = QVariant::fromValue(link.session);
    reply = requests.Ask(kRemoteDesktop, "SelectDevices", {handle},
                         {{"types", QVariant::fromValue(kKeyboard | kPointer)}}, kStepAnswerMs, kStepAnswerMs);
    if (failed(reply)) return;
    reply = requests.Ask(kScreenCast, "SelectSources", {handle},
                         {{"types", QVariant::fromValue(kMonitor)}, {"multiple", true}}, kStepAnswerMs, kStepAnswerMs);
    if (failed(reply)) return;
    reply = requests.Ask(kRemoteDesktop, "Start", {handle, QString()}, {}, kStepAnswerMs, kUserAnswerMs);
    if (failed(reply)) return;
    const UInt32 granted = reply.answer->Number(QStringLiteral("devices")).value_or(0);
    QString streamsWhyNot;
    opening.streams = ReadStreams(*reply.answer, streamsWhyNot);
    if ((granted & (kKeyboard | kPointer)) != (kKeyboard | kPointer) || opening.streams.empty()) {
        opening.whyNot = QStringLiteral("the session has no pointer, keyboard or monitor");
        if (!streamsWhyNot.isEmpty()) opening.whyNot += " (" + streamsWhyNot + ")";
        return;
    }
    opening.outcome = EOutcome::Started;
}

}  // namespace

std::unique_ptr<CRemoteDesktopSession> CRemoteDesktopSession::Open(const std::string& busAddress, EOutcome& outOutcome,
                                                                   std::string& outWhyNot) {
    // The answers come as signals, which reach only a thread that runs an event loop: the conversation
    // has a thread of its own, so the caller's (the main thread's framework loop) is never entered.
    SOpening opening;
    if (QCoreApplication::instance() == nullptr) {
        outOutcome = EOutcome::NotOffered;
        outWhyNot = "the portal is reached only from a Qt application";
        return nullptr;
    }
    std::unique_ptr<QThread> thread(QThread::create([&] { Converse(busAddress, opening); }));
    thread->start();
    thread->wait();
    outOutcome = opening.outcome;
    if (opening.outcome != EOutcome::Started) {
        if (opening.link != nullptr) opening.link->Close();
        outWhyNot = opening.whyNot.toStdString();
        return nullptr;
    }
    return std::unique_ptr<CRemoteDesktopSession>(
        new CRemoteDesktopSession(std::move(opening.link), std::move(opening.streams)));
}

CRemoteDesktopSession::CRemoteDesktopSession(std::unique_ptr<SLink> link, std::vector<SStream> streams)
    : mLink(std::move(link)), mStreams(std::move(streams)) {}

CRemoteDesktopSession::~CRemoteDesktopSession() { mLink->Close(); }

void CRemoteDesktopSession::MovePointer(SInt32 x, SInt32 y) {
    const SStream* nearest = &mStreams.front();
    double nearestDistance = std::numeric_limits<double>::infinity();
    for (const SStream& stream : mStreams) {
        const double distance = DistanceSquared(stream, x, y);
        if (distance < nearestDistance) {
            nearest = &stream;
            nearestDistance = distance;
        }
    }
    const double left = double(std::clamp<SInt64>(SInt64(x) - nearest->left, 0, SInt64(nearest->width) - 1));
    const double top = double(std::clamp<SInt64>(SInt64(y) - nearest->top, 0, SInt64(nearest->height) - 1));
    mLink->Notify("NotifyPointerMotionAbsolute", {QVariant::fromValue(nearest->node), left, top});
}

void CRemoteDesktopSession::SetButton(UInt16 evdevButton, bool down) {
    mLink->Notify("NotifyPointerButton", {int(evdevButton), UInt32(down ? 1 : 0)});
}

void CRemoteDesktopSession::SetKey(UInt16 evdevKey, bool down) {
    mLink->Notify("NotifyKeyboardKeycode", {int(evdevKey), UInt32(down ? 1 : 0)});
}
