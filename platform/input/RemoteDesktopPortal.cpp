#include "RemoteDesktopPortal.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QEventLoop>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <QVariantMap>
#include <algorithm>
#include <atomic>
#include <climits>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kObject = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kRemoteDesktop = QStringLiteral("org.freedesktop.portal.RemoteDesktop");
const QString kScreenCast = QStringLiteral("org.freedesktop.portal.ScreenCast");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
const QString kSession = QStringLiteral("org.freedesktop.portal.Session");

constexpr UInt32 kKeyboard = 1;
constexpr UInt32 kPointer = 2;
constexpr UInt32 kMonitor = 1;
// The portal answers a setup step at once; the user may take a while to decide on the session.
constexpr int kStepAnswerMs = 25000;
constexpr int kUserAnswerMs = 120000;
constexpr int kCloseAnswerMs = 5000;

std::atomic<int> gNextConnection{1};

struct SAnswer {
    bool came = false;
    UInt32 code = 2;
    QVariantMap results;
    QString error;  // the call itself failed, or no answer came
};

// Calls a portal method that answers later through a request object, and waits for that answer in an event
// loop of the calling thread (never the main thread's: see Open).
class CPortalRequests : public QObject {
    Q_OBJECT
public:
    explicit CPortalRequests(QDBusConnection bus) : mBus(std::move(bus)) {
        // The request's object path is made of our name on the bus and the token we choose, so it is known
        // before the call and its answer cannot slip past.
        mRequestFolder = kObject + "/request/" + mBus.baseService().mid(1).replace('.', '_') + "/";
    }

    SAnswer Ask(const QString& interface, const QString& method, QVariantList arguments, QVariantMap options,
                int answerMs) {
        const QString token = QStringLiteral("corvane%1").arg(++mTokens);
        options.insert(QStringLiteral("handle_token"), token);
        arguments << options;
        mAnswer = SAnswer();
        mPath = mRequestFolder + token;
        Listen(mPath, true);
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kObject, interface, method);
        call.setArguments(arguments);
        const QDBusMessage reply = mBus.call(call, QDBus::Block, kStepAnswerMs);
        if (reply.type() != QDBusMessage::ReplyMessage) {
            Listen(mPath, false);
            mAnswer.error = method + ": " + reply.errorMessage();
            return mAnswer;
        }
        // Portals older than request tokens answer on a path of their own.
        const QString handle = reply.arguments().value(0).value<QDBusObjectPath>().path();
        if (!handle.isEmpty() && handle != mPath) {
            Listen(mPath, false);
            mPath = handle;
            Listen(mPath, true);
        }
        if (!mAnswer.came) {
            QEventLoop wait;
            mWait = &wait;
            QTimer::singleShot(answerMs, &wait, &QEventLoop::quit);
            wait.exec();
            mWait = nullptr;
        }
        Listen(mPath, false);
        if (!mAnswer.came) mAnswer.error = method + ": the desktop did not answer";
        return mAnswer;
    }

public slots:
    void Answered(uint code, const QVariantMap& results) {
        mAnswer.came = true;
        mAnswer.code = code;
        mAnswer.results = results;
        if (mWait != nullptr) mWait->quit();
    }

private:
    void Listen(const QString& path, bool on) {
        if (on) {
            mBus.connect(kService, path, kRequest, QStringLiteral("Response"), this, SLOT(Answered(uint, QVariantMap)));
        } else {
            mBus.disconnect(kService, path, kRequest, QStringLiteral("Response"), this,
                            SLOT(Answered(uint, QVariantMap)));
        }
    }

    QDBusConnection mBus;
    QString mRequestFolder;
    QString mPath;
    int mTokens = 0;
    SAnswer mAnswer;
    QEventLoop* mWait = nullptr;
};

// A property of the portal, as an unsigned number; nothing when the portal or the interface is not there.
bool GetPortalNumber(QDBusConnection& bus, const QString& interface, const QString& name, UInt32& outValue,
                     QString& outError) {
    QDBusMessage get =
        QDBusMessage::createMethodCall(kService, kObject, QStringLiteral("org.freedesktop.DBus.Properties"), "Get");
    get << interface << name;
    const QDBusMessage reply = bus.call(get, QDBus::Block, kStepAnswerMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        outError = interface + "." + name + ": " + reply.errorMessage();
        return false;
    }
    outValue = reply.arguments().front().value<QDBusVariant>().variant().toUInt();
    return true;
}

// An (ii) pair of a stream's properties, as the portal marshals it.
bool ReadPair(const QVariant& value, SInt32& outFirst, SInt32& outSecond) {
    if (value.userType() != qMetaTypeId<QDBusArgument>()) return false;
    const QDBusArgument pair = value.value<QDBusArgument>();
    int first = 0, second = 0;
    pair.beginStructure();
    pair >> first >> second;
    pair.endStructure();
    outFirst = first;
    outSecond = second;
    return true;
}

// The a(ua{sv}) of the Start answer; streams without a size are left out, since nothing can be placed there.
std::vector<CRemoteDesktopSession::SStream> ReadStreams(const QVariant& value) {
    std::vector<CRemoteDesktopSession::SStream> streams;
    if (value.userType() != qMetaTypeId<QDBusArgument>()) return streams;
    const QDBusArgument list = value.value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        CRemoteDesktopSession::SStream stream;
        QVariantMap properties;
        list.beginStructure();
        list >> stream.node >> properties;
        list.endStructure();
        ReadPair(properties.value(QStringLiteral("position")), stream.left, stream.top);
        if (ReadPair(properties.value(QStringLiteral("size")), stream.width, stream.height) && stream.width > 0 &&
            stream.height > 0) {
            streams.push_back(stream);
        }
    }
    list.endArray();
    return streams;
}

SInt64 DistanceSquared(const CRemoteDesktopSession::SStream& stream, SInt32 x, SInt32 y) {
    const SInt64 dx =
        x < stream.left ? stream.left - x : std::max<SInt64>(0, SInt64(x) - (stream.left + stream.width - 1));
    const SInt64 dy =
        y < stream.top ? stream.top - y : std::max<SInt64>(0, SInt64(y) - (stream.top + stream.height - 1));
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
    const auto failed = [&](const SAnswer& answer) {
        if (answer.came && answer.code == 0) return false;
        opening.whyNot = !answer.error.isEmpty() ? answer.error
                         : answer.code == 1      ? QStringLiteral("the user did not allow it")
                                                 : QStringLiteral("the desktop refused it");
        return true;
    };
    SAnswer answer = requests.Ask(kRemoteDesktop, "CreateSession", {},
                                  {{"session_handle_token", QStringLiteral("corvane")}}, kStepAnswerMs);
    if (failed(answer)) return;
    link.session = QDBusObjectPath(answer.results.value(QStringLiteral("session_handle")).toString());
    const QVariant session = QVariant::fromValue(link.session);
    answer = requests.Ask(kRemoteDesktop, "SelectDevices", {session},
                          {{"types", QVariant::fromValue(kKeyboard | kPointer)}}, kStepAnswerMs);
    if (failed(answer)) return;
    answer = requests.Ask(kScreenCast, "SelectSources", {session},
                          {{"types", QVariant::fromValue(kMonitor)}, {"multiple", true}}, kStepAnswerMs);
    if (failed(answer)) return;
    answer = requests.Ask(kRemoteDesktop, "Start", {session, QString()}, {}, kUserAnswerMs);
    if (failed(answer)) return;
    const UInt32 granted = answer.results.value(QStringLiteral("devices")).toUInt();
    opening.streams = ReadStreams(answer.results.value(QStringLiteral("streams")));
    if ((granted & (kKeyboard | kPointer)) != (kKeyboard | kPointer) || opening.streams.empty()) {
        opening.whyNot = QStringLiteral("the session has no pointer, keyboard or monitor");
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
    SInt64 nearestDistance = LLONG_MAX;
    for (const SStream& stream : mStreams) {
        const SInt64 distance = DistanceSquared(stream, x, y);
        if (distance < nearestDistance) {
            nearest = &stream;
            nearestDistance = distance;
        }
    }
    const double left = std::clamp<SInt32>(x - nearest->left, 0, nearest->width - 1);
    const double top = std::clamp<SInt32>(y - nearest->top, 0, nearest->height - 1);
    mLink->Notify("NotifyPointerMotionAbsolute", {QVariant::fromValue(nearest->node), left, top});
}

void CRemoteDesktopSession::SetButton(UInt16 evdevButton, bool down) {
    mLink->Notify("NotifyPointerButton", {int(evdevButton), UInt32(down ? 1 : 0)});
}

void CRemoteDesktopSession::SetKey(UInt16 evdevKey, bool down) {
    mLink->Notify("NotifyKeyboardKeycode", {int(evdevKey), UInt32(down ? 1 : 0)});
}

#include "RemoteDesktopPortal.moc"
