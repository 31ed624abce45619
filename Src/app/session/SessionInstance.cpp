/*
 * Lets one running copy serve later starts on the same session bus. ClaimName tries for the
 * program's bus name; when it is held, WhyTheHolderIsNotOurs tells whether the holder is this
 * user's process running the same executable, and HandOver passes documents to it. An empty string
 * from the one and an empty list from the other mean that nothing is wrong. The requests block,
 * and are repeated while the holder's object is not yet on the bus.
 */
#include "SessionInstance.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QString>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

#include "CCorvaneDBusAdaptor.h"

namespace {

// The copy that holds the name may still be building its windows: its object is not yet on the bus.
constexpr auto kStartingCopyWait = std::chrono::seconds(20);
constexpr auto kRetryPause = std::chrono::milliseconds(100);
constexpr int kCallTimeoutMs = 30000;

// These three errors mean that the name has an owner but its object or method is not there yet.
// Any other error, a timeout included, ends the retries.
bool StillStarting(const QDBusMessage& inReply) {
    if (inReply.type() != QDBusMessage::ErrorMessage) return false;
    const QString name = inReply.errorName();
    return name == QLatin1String("org.freedesktop.DBus.Error.UnknownObject") ||
           name == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod") ||
           name == QLatin1String("org.freedesktop.DBus.Error.UnknownInterface");
}

// The request's answer once the copy has one; the last error when it never does.
QDBusMessage Call(QDBusConnection& ioBus, const QString& inMethod, const QVariantList& inArgs) {
    QDBusMessage call = QDBusMessage::createMethodCall(CCorvaneDBusAdaptor::kService, CCorvaneDBusAdaptor::kPath,
                                                       CCorvaneDBusAdaptor::kInterface, inMethod);
    call.setArguments(inArgs);
    // The deadline limits the retries, not a call under way: one started just before 20 seconds
    // may still use its own 30, so the whole can take about 50.
    const auto deadline = std::chrono::steady_clock::now() + kStartingCopyWait;
    for (;;) {
        QDBusMessage reply = ioBus.call(call, QDBus::Block, kCallTimeoutMs);
        if (!StillStarting(reply) || std::chrono::steady_clock::now() > deadline) return reply;
        std::this_thread::sleep_for(kRetryPause);
    }
}

// The executable a process runs, as a file (device and inode), so a link or another name of it compares equal.
bool ExecutableOf(const std::string& inProcess, struct stat& outFile) {
    // stat follows the link to the program file itself; it fails when the process has ended or its
    // link may not be read.
    return stat(("/proc/" + inProcess + "/exe").c_str(), &outFile) == 0;
}

// The running copy may have another working directory, so a relative path must be resolved here:
// from /tmp, "a/../b" becomes "/tmp/b". If that fails, the path goes on as given.
std::string AbsolutePath(const std::string& inPath) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(inPath, ec);
    return ec ? inPath : absolute.lexically_normal().string();
}

}  // namespace

namespace SessionInstance {

// True tells this start to run as the program itself, also when there is no bus. The name is not
// queued for, so a held name is refused at once instead of being granted later.
bool ClaimName(QDBusConnection& ioBus) {
    QDBusConnectionInterface* bus = ioBus.interface();
    if (bus == nullptr) return true;
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        bus->registerService(CCorvaneDBusAdaptor::kService, QDBusConnectionInterface::DontQueueService,
                             QDBusConnectionInterface::DontAllowReplacement);
    // A bus that cannot say leaves this start running: better a second copy than none.
    return !reply.isValid() || reply.value() == QDBusConnectionInterface::ServiceRegistered;
}

std::string WhyTheHolderIsNotOurs(QDBusConnection& ioBus) {
    QDBusConnectionInterface* bus = ioBus.interface();
    const QString name = QLatin1String(CCorvaneDBusAdaptor::kService);
    const std::string held = "the name " + name.toStdString() + " on the session bus is held by ";
    if (bus == nullptr) return held + "a program the bus does not name";
    const QDBusReply<uint> user = bus->serviceUid(name);
    const QDBusReply<uint> process = bus->servicePid(name);
    // The holder may also have ended in the meantime, which leaves the bus no owner to name.
    if (!user.isValid() || !process.isValid()) return held + "a program the bus does not name";
    const std::string pid = std::to_string(process.value());
    // Compared before the executables, because the link of another user's process can usually not
    // be read and the message would then be less exact.
    if (user.value() != getuid()) return held + "another user's program (process " + pid + ")";
    struct stat ours {
    }, theirs{};
    if (!ExecutableOf("self", ours) || !ExecutableOf(pid, theirs) || ours.st_dev != theirs.st_dev ||
        ours.st_ino != theirs.st_ino) {
        // With an error code an unreadable link gives an empty path instead of an exception, and
        // the message falls back to "another program".
        std::error_code ec;
        const std::string program = std::filesystem::read_symlink("/proc/" + pid + "/exe", ec).string();
        return held + (program.empty() ? "another program" : program) + " (process " + pid + "), not by this Corvane";
    }
    return {};
}

// Each document gets its own call, in order, and a failure is noted without stopping the rest.
// With no documents the running copy is only asked to activate.
std::vector<std::string> HandOver(QDBusConnection& ioBus, const std::vector<std::string>& inDocuments) {
    std::vector<std::string> problems;
    const auto report = [&](const std::string& inWhat, const QDBusMessage& inReply) {
        if (inReply.type() == QDBusMessage::ReplyMessage) return;
        // An error may come without a text, and then its name is reported.
        const QString why = inReply.errorMessage().isEmpty() ? inReply.errorName() : inReply.errorMessage();
        problems.push_back(inWhat + ": the running Corvane answered: " + why.toStdString());
    };
    if (inDocuments.empty()) {
        report("nothing to open", Call(ioBus, QStringLiteral("Activate"), {}));
        return problems;
    }
    for (const std::string& document : inDocuments) {
        const std::string path = AbsolutePath(document);
        report(path, Call(ioBus, QStringLiteral("Open"), {QString::fromStdString(path)}));
    }
    return problems;
}

}  // namespace SessionInstance
