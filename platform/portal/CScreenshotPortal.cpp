#include "CScreenshotPortal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QThread>
#include <QUrl>
#include <atomic>
#include <cerrno>
#include <memory>
#include <utility>

#include "CPortalRequests.h"

namespace {

const QString kScreenshot = QStringLiteral("org.freedesktop.portal.Screenshot");

// Without its dialog the portal answers at once; a desktop that first asks the user whether we may take
// pictures gets a few seconds, since the presenter waits for the picture meanwhile.
constexpr int kCallMs = 5000;
constexpr int kAnswerMs = 5000;
// A picture of a desktop, even one of several large monitors, stays far below this.
constexpr qint64 kMaxFileBytes = qint64(512) << 20;

std::atomic<int> gNextConnection{1};

// A file descriptor of ours, closed with its owner.
class CDescriptor {
public:
    explicit CDescriptor(int fd) : mFd(fd) {}
    ~CDescriptor() {
        if (mFd >= 0) close(mFd);
    }
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;
    int Get() const { return mFd; }

private:
    int mFd;
};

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

// The path a descriptor is open on, as the kernel knows it (links resolved).
QString PathOf(int fd) { return QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).symLinkTarget(); }

// The portal writes its picture where it likes: into the temporary folder, for us alone, or among the user's
// pictures, which are the user's to keep. Only the file that was read goes, and only from the temporary folder,
// outside the home: its name is taken away in the folder it was found in, and only while it still names that
// file, so a link or another file put in its place meanwhile stays.
void RemoveIfTemporary(const QString& path, const struct stat& read) {
    const QString temporary = QFileInfo(QDir::tempPath()).canonicalFilePath();
    const QString home = QFileInfo(QDir::homePath()).canonicalFilePath();
    if (temporary.isEmpty() || temporary == "/" || temporary == home) return;
    const QFileInfo file(path);
    const CDescriptor folder(
        open(QFile::encodeName(file.path()).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.Get() < 0) return;
    const QString folderPath = PathOf(folder.Get());
    if (folderPath != temporary && !folderPath.startsWith(temporary + '/')) return;
    if (!home.isEmpty() && (folderPath == home || folderPath.startsWith(home + '/'))) return;
    const QByteArray name = QFile::encodeName(file.fileName());
    struct stat now {};
    if (fstatat(folder.Get(), name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (now.st_dev != read.st_dev || now.st_ino != read.st_ino) return;
    unlinkat(folder.Get(), name.constData(), 0);
}

// The whole of a regular file, read through its descriptor; false when it cannot be read.
bool ReadAll(int fd, qint64 size, QByteArray& outBytes) {
    outBytes.resize(size);
    qint64 done = 0;
    while (done < size) {
        const ssize_t got = read(fd, outBytes.data() + done, std::size_t(size - done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += got;
    }
    return true;
}

// The picture of the file the portal's answer names: a regular file of ours on this machine, in PNG. It is
// opened once, without following a link and without waiting (a FIFO would block for ever), and everything
// after is done on what was opened.
QImage ReadShot(const QString& uri, QString& outWhyNot) {
    const QUrl url(uri, QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile() || (!url.host().isEmpty() && url.host() != "localhost")) {
        outWhyNot = "the screenshot portal answered with no file of this machine (" + uri.left(120) + ")";
        return {};
    }
    const QString path = url.toLocalFile();
    const CDescriptor file(open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (file.Get() < 0 || fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        outWhyNot = "the screenshot portal's answer names no regular file (" + path.left(120) + ")";
        return {};
    }
    if (info.st_uid != geteuid()) {
        outWhyNot = "the screenshot portal's file belongs to another user (" + path.left(120) + ")";
        return {};
    }
    if (info.st_size > kMaxFileBytes) {
        outWhyNot = "the screenshot portal's file is too large to be a picture of the screen (" + path.left(120) + ")";
        return {};
    }
    QByteArray bytes;
    if (!ReadAll(file.Get(), info.st_size, bytes)) {
        outWhyNot = "the screenshot portal's file cannot be read (" + path.left(120) + ")";
        return {};
    }
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "png");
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
    CPortalRequests requests(bus);
    const CPortalRequests::SReply reply = requests.Ask(kScreenshot, QStringLiteral("Screenshot"), {QString()},
                                                       {{"interactive", false}, {"modal", false}}, kCallMs, kAnswerMs);
    if (reply.callReply.type() != QDBusMessage::ReplyMessage) {
        outWhyNot = WhyTheCallFailed(reply.callReply);
        return {};
    }
    if (!reply.answerCame) {
        outWhyNot = QStringLiteral(
                        "the desktop did not answer within %1 seconds (it may be asking whether Corvane may take "
                        "pictures of the screen)")
                        .arg(kAnswerMs / 1000);
        return {};
    }
    if (!reply.answer) {
        outWhyNot = "the screenshot portal's answer is unreadable: " + reply.whyNot;
        return {};
    }
    if (reply.answer->Code() == 1) {
        outWhyNot = QStringLiteral("the screenshot was cancelled on the desktop");
        return {};
    }
    if (reply.answer->Code() != 0) {
        outWhyNot = QStringLiteral("the desktop refused the screenshot");
        return {};
    }
    const QString uri = reply.answer->Text(QStringLiteral("uri")).value_or(QString());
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
