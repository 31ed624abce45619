// libFuzzer entry point for the answers of desktop portals, as whoever owns a
// portal's name on the bus may send them: the input is a signature, a NUL and
// a message body, sent as a real D-Bus message over a peer connection to this
// process, so the answer is demarshalled by QtDBus exactly as a portal's is,
// then read by every reader the portal clients use. A body that libdbus finds
// malformed ends the connection, as a bus would refuse it; the next input
// connects anew.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusServer>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "CPortalAnswer.h"

namespace {

// Receives every message of the peer and reads the answers among them.
class CAnswerReader : public QDBusVirtualObject {
public:
    bool mPinged = false;

    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
        if (message.member() == QLatin1String("Ping")) {
            mPinged = true;
            return true;
        }
        QString whyNot;
        if (const auto answer = CPortalAnswer::Read(message, whyNot)) {
            (void)answer->Code();
            (void)answer->Number(QStringLiteral("devices"));
            (void)answer->Text(QStringLiteral("uri"));
            (void)answer->ObjectPath(QStringLiteral("session_handle"));
            (void)answer->Streams(QStringLiteral("streams"), whyNot);
        }
        return true;
    }
    QString introspect(const QString&) const override { return {}; }
};

// A D-Bus method call in little-endian wire form, expecting no reply, to the path /f.
std::string WireMessage(const std::string& member, const std::string& signature, const std::uint8_t* body,
                        std::size_t bodySize, std::uint32_t serial) {
    std::string out;
    const auto pad = [&](std::size_t to) { out.resize((out.size() + to - 1) / to * to, '\0'); };
    const auto u32 = [&](std::uint32_t value) {
        pad(4);
        out.append(reinterpret_cast<const char*>(&value), 4);
    };
    const auto text = [&](const std::string& value) {
        u32(std::uint32_t(value.size()));
        out += value;
        out += '\0';
    };
    const auto field = [&](char code, char type) {
        pad(8);
        out += code;
        out += '\1';
        out += type;
        out += '\0';
    };
    out = {'l', '\1', '\1', '\1'};
    u32(std::uint32_t(bodySize));
    u32(serial);
    u32(0);  // the fields' length, patched below
    const std::size_t fields = out.size();
    field('\1', 'o');
    text("/f");
    field('\3', 's');
    text(member);
    if (!signature.empty()) {
        field('\10', 'g');
        out += char(signature.size());
        out += signature;
        out += '\0';
    }
    const auto length = std::uint32_t(out.size() - fields);
    std::memcpy(&out[fields - 4], &length, 4);
    pad(8);
    out.append(reinterpret_cast<const char*>(body), bodySize);
    return out;
}

// The peer: a raw socket that has authenticated to the server.
class CPeer {
public:
    explicit CPeer(const QString& address) {
        const QString path = address.section(QStringLiteral("path="), 1).section(',', 0, 0);
        const QString abstract = address.section(QStringLiteral("abstract="), 1).section(',', 0, 0);
        sockaddr_un where{};
        where.sun_family = AF_UNIX;
        const QByteArray name = (abstract.isEmpty() ? path : abstract).toLocal8Bit();
        std::memcpy(where.sun_path + (abstract.isEmpty() ? 0 : 1), name.constData(),
                    std::min<std::size_t>(std::size_t(name.size()), sizeof(where.sun_path) - 2));
        mFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + (abstract.isEmpty() ? 0 : 1) + name.size());
        if (connect(mFd, reinterpret_cast<const sockaddr*>(&where), length) != 0) return;
        const std::string uid = std::to_string(getuid());
        std::string hex;
        for (const char c : uid) hex += QByteArray(1, c).toHex().toStdString();
        Send(std::string(1, '\0') + "AUTH EXTERNAL " + hex + "\r\n");
        mReady = ReadLine().rfind("OK ", 0) == 0 && Send("BEGIN\r\n");
    }
    ~CPeer() { close(mFd); }
    CPeer(const CPeer&) = delete;
    CPeer& operator=(const CPeer&) = delete;

    bool IsReady() const { return mReady; }
    bool Send(const std::string& bytes) const {
        return ::send(mFd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
    }
    // The server hung up on us, as it does on a malformed message.
    bool IsHungUp() const {
        pollfd state{mFd, POLLRDHUP, 0};
        return poll(&state, 1, 0) == 1 && (state.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
    }

private:
    std::string ReadLine() const {
        std::string line;
        char byte = 0;
        pollfd in{mFd, POLLIN, 0};
        while (line.find("\r\n") == std::string::npos && poll(&in, 1, 5000) == 1 && read(mFd, &byte, 1) == 1)
            line += byte;
        return line;
    }

    int mFd = -1;
    bool mReady = false;
};

struct SHarness {
    QDBusServer server{QStringLiteral("unix:tmpdir=/tmp")};
    CAnswerReader reader;
    std::unique_ptr<CPeer> peer;
    std::uint32_t serial = 0;
    QString connection;  // the server's end of the peer, let go once the peer connects anew

    SHarness() {
        QObject::connect(&server, &QDBusServer::newConnection, [this](const QDBusConnection& newConnection) {
            if (!connection.isEmpty()) QDBusConnection::disconnectFromPeer(connection);
            connection = newConnection.name();
            QDBusConnection(newConnection)
                .registerVirtualObject(QStringLiteral("/"), &reader, QDBusConnection::SubPath);
        });
    }

    // Waits until the reader had the ping that follows the input, or the server hung up on it.
    void Settle() {
        QElapsedTimer clock;
        clock.start();
        while (!reader.mPinged && !peer->IsHungUp() && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
};

SHarness& Harness() {
    static int argc = 1;
    static char name[] = "portal_answer_fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static SHarness harness;
    return harness;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SHarness& harness = Harness();
    const auto* end = static_cast<const std::uint8_t*>(std::memchr(data, 0, std::min<std::size_t>(size, 256)));
    if (end == nullptr) return 0;
    const std::string signature(reinterpret_cast<const char*>(data), std::size_t(end - data));
    if (harness.peer == nullptr || harness.peer->IsHungUp()) {
        harness.peer = std::make_unique<CPeer>(harness.server.address());
        if (!harness.peer->IsReady()) return 0;
    }
    const std::uint8_t* body = end + 1;
    harness.reader.mPinged = false;
    harness.peer->Send(WireMessage("Response", signature, body, std::size_t(data + size - body), ++harness.serial) +
                       WireMessage("Ping", "", nullptr, 0, ++harness.serial));
    harness.Settle();
    return 0;
}
