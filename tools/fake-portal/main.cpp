// The desktop's remote-desktop, screen-cast and screenshot portal as the tests
// play it, on a bus they name: it answers a session's setup and a screenshot
// (the user's answer is chosen on the command line), and writes each call it
// gets as a line into a log file. A screenshot is a new copy of the picture
// given, in the temporary folder, as a portal makes one, or the uri given
// (--screenshot-uri). It ends when its standard input closes.
//
//   fake-portal --address BUS --log FILE [--devices N] [--no-screencast]
//               [--answer CODE] [--grant N] [--stream NODE,X,Y,WIDTH,HEIGHT]...
//               [--screenshot PNG | --screenshot-uri URI]
//               [--session-handle PATH] [--malformed FORM]
//
// --malformed answers as a hostile owner of the portal's name might: FORM is
// streams-a(ii) or streams-aau (the streams of another type), size-iii (a
// stream's size of three numbers), uri-aau (a screenshot's uri of another
// type) or response-s (every answer a lone string).
#include <stdlib.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStringList>
#include <QTextStream>
#include <QUrl>
#include <cstdio>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kObject = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kRemoteDesktop = QStringLiteral("org.freedesktop.portal.RemoteDesktop");
const QString kScreenCast = QStringLiteral("org.freedesktop.portal.ScreenCast");
const QString kScreenshot = QStringLiteral("org.freedesktop.portal.Screenshot");

// Goes over the bus as (ii), the type of a stream's position and size.
struct SPair {
    int first = 0, second = 0;
};
// One number more than a size has; it serves only the size-iii form.
struct STriple {
    int first = 0, second = 0, third = 0;
};
struct SStream {
    uint node = 0;
    QVariantMap properties;
};

}  // namespace

// The macro has to stand at global scope, which is why the unnamed namespace is closed around it.
// It lets QVariant carry these types.
Q_DECLARE_METATYPE(SPair)
Q_DECLARE_METATYPE(STriple)
Q_DECLARE_METATYPE(SStream)

namespace {

// Qt D-Bus finds these operators when main registers the types. The order of the fields is the
// order on the wire, so each << and its >> must agree.
QDBusArgument& operator<<(QDBusArgument& out, const SPair& pair) {
    out.beginStructure();
    out << pair.first << pair.second;
    out.endStructure();
    return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, SPair& pair) {
    in.beginStructure();
    in >> pair.first >> pair.second;
    in.endStructure();
    return in;
}
QDBusArgument& operator<<(QDBusArgument& out, const STriple& triple) {
    out.beginStructure();
    out << triple.first << triple.second << triple.third;
    out.endStructure();
    return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, STriple& triple) {
    in.beginStructure();
    in >> triple.first >> triple.second >> triple.third;
    in.endStructure();
    return in;
}
// The map goes out as a{sv}, which makes a stream (ua{sv}).
QDBusArgument& operator<<(QDBusArgument& out, const SStream& stream) {
    out.beginStructure();
    out << stream.node << stream.properties;
    out.endStructure();
    return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, SStream& stream) {
    in.beginStructure();
    in >> stream.node >> stream.properties;
    in.endStructure();
    return in;
}

// What the command line chose. The defaults play a willing user: in the portal's bit masks devices
// 7 is keyboard, pointer and touchscreen, grant 3 is keyboard and pointer, and answer 0 means
// success.
struct SSetup {
    QString address;
    QString log;
    uint devices = 7;
    bool screenCast = true;
    uint answer = 0;
    uint grant = 3;
    QList<SStream> streams;
    QString screenshot;
    QString screenshotUri;
    QString sessionHandle;
    QString malformed;
};

// One virtual object takes the calls for the portal's path and all paths below it, so sessions
// need no objects of their own. Calls are told apart in handleMessage. Those that go through a
// request end in Answer, the others are replied to directly.
class CFakePortal : public QDBusVirtualObject {
public:
    CFakePortal(SSetup setup, QDBusConnection bus) : mSetup(std::move(setup)), mBus(std::move(bus)), mLog(mSetup.log) {
        mLog.open(QIODevice::Append | QIODevice::Text);
    }

    // True means that a reply has been sent. False leaves the call to Qt, which answers it with an
    // error.
    bool handleMessage(const QDBusMessage& call, const QDBusConnection&) override {
        const QString member = call.member();
        const QVariantList args = call.arguments();
        // Stands before the options are read, as the last argument of Get is a property's name and
        // not a map.
        if (call.interface() == "org.freedesktop.DBus.Properties" && member == "Get" && args.size() == 2)
            return Property(call, args[0].toString(), args[1].toString());
        if (call.interface() == "org.freedesktop.portal.Session" && member == "Close") {
            Log("Close " + call.path());
            mBus.send(call.createReply());
            return true;
        }
        // With --no-screencast the interface is refused as a whole, before any of its members is
        // looked at or logged.
        if (call.interface() == kScreenCast && !mSetup.screenCast) return false;
        // The portal's request methods take their options map last. Notify calls end in a plain
        // value, but they make no use of the options.
        const QVariantMap options = args.isEmpty() ? QVariantMap() : qdbus_cast<QVariantMap>(args.last());
        if (member == "CreateSession") {
            Log("CreateSession");
            const QString session =
                !mSetup.sessionHandle.isEmpty()
                    ? mSetup.sessionHandle
                    : kObject + "/session/" + Sender(call) + "/" + options.value("session_handle_token").toString();
            // Code 0 whatever --answer says: the user's answer counts only for Start and
            // Screenshot.
            return Answer(call, options, 0, {{"session_handle", session}});
        }
        if (member == "SelectDevices") {
            Log(QStringLiteral("SelectDevices types=%1").arg(options.value("types").toUInt()));
            return Answer(call, options, 0, {});
        }
        if (member == "SelectSources") {
            Log(QStringLiteral("SelectSources types=%1 multiple=%2")
                    .arg(options.value("types").toUInt())
                    .arg(options.value("multiple").toBool()));
            return Answer(call, options, 0, {});
        }
        if (member == "Start") {
            Log("Start");
            return Answer(call, options, mSetup.answer, {{"devices", mSetup.grant}, {"streams", Streams()}});
        }
        if (call.interface() == kScreenshot && member == "Screenshot") {
            Log(QStringLiteral("Screenshot interactive=%1").arg(options.value("interactive").toBool()));
            // The call is logged even when there is no picture to give and it is refused.
            if (mSetup.screenshot.isEmpty() && mSetup.screenshotUri.isEmpty()) return false;
            const QString uri = mSetup.screenshotUri.isEmpty() ? NewShot() : mSetup.screenshotUri;
            const QVariant given =
                mSetup.malformed == "uri-aau" ? QVariant::fromValue(QList<QList<uint>>{{1, 2}}) : QVariant(uri);
            return Answer(call, options, mSetup.answer, {{"uri", given}});
        }
        if (member.startsWith("Notify") && args.size() >= 2) {
            QStringList words{member, qvariant_cast<QDBusObjectPath>(args[0]).path()};
            // Argument 0 is the session and 1 the options, which are left out of the log. A motion
            // is logged as "NotifyPointerMotion", the session's path and the two numbers, parted
            // by spaces.
            for (qsizetype i = 2; i < args.size(); ++i) words << args[i].toString();
            Log(words.join(' '));
            // Notify calls have no request, so a plain reply ends them.
            mBus.send(call.createReply());
            return true;
        }
        return false;
    }
    QString introspect(const QString&) const override { return {}; }

private:
    // The caller's part of a request or session path: ":1.42" becomes "1_42".
    static QString Sender(const QDBusMessage& call) { return call.service().mid(1).replace('.', '_'); }

    bool Property(const QDBusMessage& call, const QString& interface, const QString& name) {
        uint value = 0;
        if (interface == kRemoteDesktop && name == "AvailableDeviceTypes") {
            value = mSetup.devices;
        } else if (interface == kScreenCast && name == "AvailableSourceTypes" && mSetup.screenCast) {
            // Monitors only, in the portal's mask of source types.
            value = 1;
        } else {
            mBus.send(
                call.createErrorReply("org.freedesktop.DBus.Error.InvalidArgs", "No such interface " + interface));
            // The error is a reply too, so the call counts as handled.
            return true;
        }
        // Get returns a variant on the bus, hence the wrapping in QDBusVariant.
        mBus.send(call.createReply(QVariant::fromValue(QDBusVariant(value))));
        return true;
    }

    // Replies with the request's path, then answers on it, as a portal does once it has asked the user.
    bool Answer(const QDBusMessage& call, const QVariantMap& options, uint code, const QVariantMap& results) {
        // Built from the caller's name and token, so a client can work out the path itself and
        // listen there before it calls.
        const QString request = kObject + "/request/" + Sender(call) + "/" + options.value("handle_token").toString();
        mBus.send(call.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        // Goes to the caller alone and not to every listener on the bus.
        QDBusMessage response =
            QDBusMessage::createTargetedSignal(call.service(), request, "org.freedesktop.portal.Request", "Response");
        if (mSetup.malformed == "response-s") {
            // The signal then carries one string in place of the code and the map of results. This
            // holds for each step that goes through Answer, CreateSession included.
            response << QStringLiteral("granted");
        } else {
            response << code << results;
        }
        mBus.send(response);
        return true;
    }

    // The streams given, or in the form asked for.
    QVariant Streams() const {
        if (mSetup.malformed == "streams-a(ii)") return QVariant::fromValue(QList<SPair>{{1, 2}, {3, 4}});
        if (mSetup.malformed == "streams-aau") return QVariant::fromValue(QList<QList<uint>>{{44, 0, 0}, {45}});
        // Node and position are well formed, so only the type of the size can make a client refuse
        // this stream.
        if (mSetup.malformed == "size-iii") {
            QVariantMap properties{{"position", QVariant::fromValue(SPair{0, 0})},
                                   {"size", QVariant::fromValue(STriple{1024, 768, 1})}};
            return QVariant::fromValue(QList<SStream>{{44, properties}});
        }
        return QVariant::fromValue(mSetup.streams);
    }

    // The uri of a new copy of the picture given; the client takes it away.
    QString NewShot() const {
        // mkstemps writes the name it chose over the X's, so it needs bytes of its own to change.
        // The 4 is the length of ".png", which stays as it is.
        QByteArray name = QFile::encodeName(QDir::tempPath() + "/corvane-fake-shot-XXXXXX.png");
        const int fd = mkstemps(name.data(), 4);
        if (fd < 0) return {};
        close(fd);
        const QString path = QFile::decodeName(name);
        // QFile::copy does not overwrite, so the empty file that mkstemps made has to go first.
        QFile::remove(path);
        // On failure the uri is empty, and the answer is still sent with it.
        if (!QFile::copy(mSetup.screenshot, path)) return {};
        return QUrl::fromLocalFile(path).toString();
    }

    void Log(const QString& line) {
        // The temporary stream hands its text to the file at the end of the statement; the flush
        // then empties the file's own buffer, so a test can read the line while the program still
        // runs.
        QTextStream(&mLog) << line << "\n";
        mLog.flush();
    }

    // Has to stay above mLog, which is built from its log path; members are made in the order they
    // are declared.
    SSetup mSetup;
    QDBusConnection mBus;
    QFile mLog;
};

// Reads "44,0,0,1024,768" as node 44 at (0, 0), 1024 wide and 768 high. Other than five parts
// gives false and leaves outStream alone; a part that is no number counts as 0.
bool ReadStream(const QString& text, SStream& outStream) {
    const QStringList parts = text.split(',');
    if (parts.size() != 5) return false;
    outStream.node = parts[0].toUInt();
    outStream.properties["position"] = QVariant::fromValue(SPair{parts[1].toInt(), parts[2].toInt()});
    outStream.properties["size"] = QVariant::fromValue(SPair{parts[3].toInt(), parts[4].toInt()});
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // The types must be registered before the first message that carries them, and each list type
    // needs a registration of its own besides that of its element.
    qDBusRegisterMetaType<SPair>();
    qDBusRegisterMetaType<STriple>();
    qDBusRegisterMetaType<SStream>();
    qDBusRegisterMetaType<QList<SPair>>();
    qDBusRegisterMetaType<QList<QList<uint>>>();
    qDBusRegisterMetaType<QList<SStream>>();
    SSetup setup;
    const QStringList words = app.arguments();
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString& word = words[i];
        const QString value = i + 1 < words.size() ? words[i + 1] : QString();
        SStream stream;
        if (word == "--no-screencast") {
            // The only option without a value, so it must not reach the extra step at the end of
            // the loop.
            setup.screenCast = false;
            continue;
        }
        if (word == "--address")
            setup.address = value;
        else if (word == "--log")
            setup.log = value;
        else if (word == "--devices")
            setup.devices = value.toUInt();
        else if (word == "--answer")
            setup.answer = value.toUInt();
        else if (word == "--grant")
            setup.grant = value.toUInt();
        else if (word == "--screenshot")
            setup.screenshot = value;
        else if (word == "--screenshot-uri")
            setup.screenshotUri = value;
        else if (word == "--session-handle")
            setup.sessionHandle = value;
        else if (word == "--malformed")
            setup.malformed = value;
        else if (word == "--stream" && ReadStream(value, stream))
            setup.streams << stream;
        else {
            // A --stream that can't be read ends up here as well as an unknown word.
            std::fprintf(stderr, "fake-portal: cannot use %s\n", qPrintable(word));
            return 2;
        }
        // Steps over the value just used.
        ++i;
    }
    QDBusConnection bus = QDBusConnection::connectToBus(setup.address, "fake-portal");
    CFakePortal portal(setup, bus);
    // The object comes before the name, so a client that sees the name appear finds something
    // answering behind it. SubPath brings in the calls to session paths.
    if (!bus.registerVirtualObject(kObject, &portal, QDBusConnection::SubPath) || !bus.registerService(kService)) {
        std::fprintf(stderr, "fake-portal: cannot serve on %s\n", qPrintable(setup.address));
        return 1;
    }
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char byte;
        // Bytes that arrive are thrown away; end of input or an error ends the program.
        if (read(STDIN_FILENO, &byte, 1) <= 0) app.quit();
    });
    std::puts("ready");
    // A pipe is buffered in blocks, so without the flush whoever waits for "ready" would not see
    // it. It is printed only once the name is held; calls are then answered from the event loop.
    std::fflush(stdout);
    return app.exec();
}
