#include "CScreenshotPortal.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>
#include <atomic>
#include <memory>
#include <utility>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kObject = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kScreenshot = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

// Without its dialog the portal answers at once; a desktop that first asks the user whether we may take
// pictures gets a few seconds, since the presenter waits for the picture meanwhile.
constexpr int kCallMs = 5000;
constexpr int kAnswerMs = 5000;
// A picture of a desktop, even one of several large monitors, stays far below this.
constexpr qint64 kMaxFileBytes = qint64(512) << 20;

std::atomic<int> gNextConnection{1};

// The Response of one request, received on the thread that asked.
class CResponseWait : public QObject {
    Q_OBJECT
public:
    bool mCame = false;
    uint mCode = 2;
    QVariantMap mResults;
    QEventLoop* mLoop = nullptr;

public slots:
    void Answered(uint code, const QVariantMap& results) {
        mCame = true;
        mCode = code;
        mResults = results;
        if (mLoop != nullptr) mLoop->quit();
    }
};

void Listen(QDBusConnection& bus, const QString& path, CResponseWait& wait, bool on) {
    if (on) {
        bus.connect(kService, path, kRequest, QStringLiteral("Response"), &wait, SLOT(Answered(uint, QVariantMap)));
    } else {
        bus.disconnect(kService, path, kRequest, QStringLiteral("Response"), &wait, SLOT(Answered(uint, QVariantMap)));
    }
}

QString WhyTheCallFailed(const QDBusMessage& reply) {
    const QString name = reply.errorName();
    const QString detail = " (" + reply.errorMessage() + ")";
    if (name == "org.freedesktop.DBus.Error.ServiceUnknown" || name == "org.freedesktop.DBus.Error.NameHasNoOwner" ||
        name == "org.freedesktop.DBus.Error.UnknownObject" || name == "org.freedesktop.DBus.Error.UnknownInterface" ||
        name == "org.freedesktop.DBus.Error.UnknownMethod" || name.startsWith("org.freedesktop.DBus.Error.Spawn"))
        return "the desktop offers no screenshot portal" + detail;
    if (name == "org.freedesktop.DBus.Error.NoReply" || name == "org.freedesktop.DBus.Error.Timeout")
        return QStringLiteral("the screenshot portal did not reply within %1 seconds").arg(kCallMs / 1000);
    return "the screenshot portal failed" + detail;
}

// The portal writes its picture where it likes: into the temporary folder, for us alone, or among the user's
// pictures, which are the user's to keep. Only a file of ours in the temporary folder, outside the home, goes.
void RemoveIfTemporary(const QString& path, const struct stat& info) {
    if (info.st_uid != geteuid()) return;
    const QString temporary = QFileInfo(QDir::tempPath()).canonicalFilePath();
    const QString home = QFileInfo(QDir::homePath()).canonicalFilePath();
    if (temporary.isEmpty() || temporary == "/" || temporary == home) return;
    const QString file = QFileInfo(path).canonicalFilePath();
    if (!file.startsWith(temporary + '/') || (!home.isEmpty() && file.startsWith(home + '/'))) return;
    QFile::remove(file);
}

// The picture of the file the portal's answer names: a regular file on this machine, in PNG.
QImage ReadShot(const QString& uri, QString& outWhyNot) {
    const QUrl url(uri, QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile() || (!url.host().isEmpty() && url.host() != "localhost")) {
        outWhyNot = "the screenshot portal answered with no file of this machine (" + uri.left(120) + ")";
        return {};
    }
    const QString path = url.toLocalFile();
    struct stat info {};
    if (lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
        outWhyNot = "the screenshot portal's answer names no regular file (" + path.left(120) + ")";
        return {};
    }
    if (info.st_size > kMaxFileBytes) {
        outWhyNot = "the screenshot portal's file is too large to be a picture of the screen (" + path.left(120) + ")";
        return {};
    }
    QImageReader reader(path, "png");
    reader.setDecideFormatFromContent(false);
    QImage shot = reader.read();
    if (shot.isNull()) {
        outWhyNot = "the screenshot portal's file is no readable PNG picture (" + reader.errorString() + ")";
        return {};
    }
    RemoveIfTemporary(path, info);
    return shot;
}

// The whole conversation with the portal, on a thread of its own.
QImage Converse(const std::string& busAddress, QString& outWhyNot) {
    const QString name = QStringLiteral("corvane-screenshot-%1").arg(gNextConnection++);
    QDBusConnection bus = busAddress.empty() ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, name)
                                             : QDBusConnection::connectToBus(QString::fromStdString(busAddress), name);
    struct SDisconnect {
        QString name;
        ~SDisconnect() { QDBusConnection::disconnectFromBus(name); }
    } disconnect{name};
    if (!bus.isConnected()) {
        outWhyNot = "there is no session bus (" + bus.lastError().message() + ")";
        return {};
    }
    // The request's path is made of our name on the bus, new for each picture, and the token we choose, so
    // the answer can be listened for before the call and cannot slip past.
    const QString token = QStringLiteral("corvane");
    QString path = kObject + "/request/" + bus.baseService().mid(1).replace('.', '_') + "/" + token;
    CResponseWait wait;
    Listen(bus, path, wait, true);
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kObject, kScreenshot, QStringLiteral("Screenshot"));
    call << QString() << QVariantMap{{"handle_token", token}, {"interactive", false}, {"modal", false}};
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        Listen(bus, path, wait, false);
        outWhyNot = WhyTheCallFailed(reply);
        return {};
    }
    // Portals older than request tokens answer on a path of their own.
    const QString handle = reply.arguments().value(0).value<QDBusObjectPath>().path();
    if (!handle.isEmpty() && handle != path) {
        Listen(bus, path, wait, false);
        path = handle;
        Listen(bus, path, wait, true);
    }
    if (!wait.mCame) {
        QEventLoop loop;
        wait.mLoop = &loop;
        QTimer::singleShot(kAnswerMs, &loop, &QEventLoop::quit);
        loop.exec();
        wait.mLoop = nullptr;
    }
    Listen(bus, path, wait, false);
    if (!wait.mCame) {
        // A dialog the portal may still show would otherwise wait for the user.
        bus.send(QDBusMessage::createMethodCall(kService, path, kRequest, QStringLiteral("Close")));
        outWhyNot = QStringLiteral(
                        "the desktop did not answer within %1 seconds (it may be asking whether Corvane may take "
                        "pictures of the screen)")
                        .arg(kAnswerMs / 1000);
        return {};
    }
    if (wait.mCode == 1) {
        outWhyNot = QStringLiteral("the screenshot was cancelled on the desktop");
        return {};
    }
    if (wait.mCode != 0) {
        outWhyNot = QStringLiteral("the desktop refused the screenshot");
        return {};
    }
    const QString uri = wait.mResults.value(QStringLiteral("uri")).toString();
    if (uri.isEmpty()) {
        outWhyNot = QStringLiteral("the screenshot portal answered without a file");
        return {};
    }
    return ReadShot(uri, outWhyNot);
}

}  // namespace

CScreenshotPortal::CScreenshotPortal(std::string busAddress) : mBusAddress(std::move(busAddress)) {}

QImage CScreenshotPortal::TakeDesktop(std::string& outWhyNot) const {
    // The answer comes as a signal, which reaches only a thread that runs an event loop: the conversation has
    // a thread of its own, so the caller's (the main thread's framework loop) is never entered.
    if (QCoreApplication::instance() == nullptr) {
        outWhyNot = "the screenshot portal is reached only from a Qt application";
        return {};
    }
    QImage shot;
    QString whyNot;
    std::unique_ptr<QThread> thread(QThread::create([&] { shot = Converse(mBusAddress, whyNot); }));
    thread->start();
    thread->wait();
    if (shot.isNull()) outWhyNot = whyNot.toStdString();
    return shot;
}

#include "CScreenshotPortal.moc"
