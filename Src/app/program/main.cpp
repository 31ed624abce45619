// Corvane: builds the one application object, asks the start gate, and runs
// the event loop until quit; the application object's destructor shuts the
// services down in order. A start while another Corvane runs in the session
// hands its documents to that one instead, and ends.
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDBusConnection>
#include <QIcon>
#include <QScreen>
#include <QThreadPool>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include "AppCommands.h"
#include "CApp.h"
#include "CCarbonXSerialPort.h"
#include "CCorvaneCommandLine.h"
#include "CCorvaneDBusAdaptor.h"
#include "CCorvaneDocApp.h"
#include "CDesktopSession.h"
#include "CSplashHandler.h"
#include "CorvaneIdentity.h"
#include "DescriptorWatch.h"
#include "EventPoster.h"
#include "EventPump.h"
#include "Files.h"
#include "LDocument.h"
#include "LException.h"
#include "MyRegisterClasses.h"
#include "ResourceStore.h"
#include "SessionInstance.h"

namespace {

// The signal handler's end of a pipe that the event loop watches, so that no timer wakes it to look.
std::atomic<int> gStopWriteFd{-1};

extern "C" void RequestStop(int signal) {
    const char stop = char(signal);
    const int saved = errno;
    (void)!write(gStopWriteFd.load(), &stop, 1);
    errno = saved;
}

// Ctrl-C in the terminal quits as the menu's Quit does, so the preferences are saved, the boards'
// ports are given back and unsaved documents are asked about. A TERM or a hang-up is the session
// ending (logout, shutdown, the service stopped): nobody is there to answer, so unsaved documents
// are written where the next start opens them, and the quit asks nothing.
std::unique_ptr<WatchedDescriptor> QuitOnStopSignals(CCorvaneDocApp& app) {
    static int pipeFds[2] = {-1, -1};
    if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) return nullptr;
    gStopWriteFd.store(pipeFds[1]);
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
    UEventPump::Install();
    return WatchDescriptor(pipeFds[0], [&app] {
        bool sessionEnds = false;
        char drained[16];
        for (ssize_t got; (got = read(pipeFds[0], drained, sizeof drained)) > 0;)
            for (ssize_t i = 0; i < got; ++i) sessionEnds = sessionEnds || drained[i] != char(SIGINT);
        if (sessionEnds) {
            // At once: an alert up now, which runs no framework step, gives up too.
            LApplication::StopWaitingForAnswers();
            UEventPump::PostFrameworkCall([&app] { app.EndSession(); });
        } else {
            UEventPump::PostFrameworkCall([&app] { app.DoQuit(); });
        }
    });
}

}  // namespace

int main(int argc, char** argv) {
    // Help, the version and a wrong option need no display.
    switch (CCorvaneCommandLine::AsksForTextOnly(argc, argv)) {
        case CCorvaneCommandLine::ETextOnly::Help:
            std::fputs(CCorvaneCommandLine::Usage(), stdout);
            return 0;
        case CCorvaneCommandLine::ETextOnly::Version:
            std::printf("Corvane %s\n", CORVANE_VERSION);
            return 0;
        case CCorvaneCommandLine::ETextOnly::None:
            break;
    }
    const CCorvaneCommandLine line = CCorvaneCommandLine::Parse(argc, argv, std::getenv("CORVANE_PORTS"));
    if (!line.error.empty()) {
        std::fprintf(stderr, "Corvane: %s\n", line.error.c_str());
        std::fputs(CCorvaneCommandLine::Usage(), stderr);
        return 2;
    }
    ProductIdentity::Set(kCorvaneIdentity);
    QApplication qt(argc, argv);
    // Qt splits a fill or line of a hundred rows or pixels over its helper threads: a window's scroll
    // bars and headers woke every idle helper, several times a paint, for work of microseconds. One
    // helper takes those splits in turn; the work that is big runs on workers of our own.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    QApplication::setApplicationName(QString::fromStdString(kCorvaneIdentity.mName));
    // Window titles end in the program's name ("lesson1 — Corvane"), as the desktop's own do.
    QApplication::setApplicationDisplayName(QString::fromStdString(kCorvaneIdentity.mName));
    QApplication::setDesktopFileName(QString::fromStdString(kCorvaneIdentity.mAppID));
    QApplication::setWindowIcon(
        QIcon::fromTheme("corvane", QIcon(QString::fromStdString(ResourceStore::GetRoot() + "/desktop/corvane.png"))));

    // One Corvane per session: a later start hands what it was given to the one running, and ends.
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Documents go only to a Corvane of ours; with another holder of the name this start runs on and opens them.
    if (bus.isConnected() && !SessionInstance::ClaimName(bus)) {
        if (const std::string whyNot = SessionInstance::WhyTheHolderIsNotOurs(bus); !whyNot.empty()) {
            std::fprintf(stderr, "Corvane: %s; what was named opens in this Corvane instead\n", whyNot.c_str());
        } else {
            const std::vector<std::string> problems = SessionInstance::HandOver(bus, line.documents);
            for (const std::string& problem : problems) std::fprintf(stderr, "Corvane: %s\n", problem.c_str());
            return problems.empty() ? 0 : 1;
        }
    }
    for (const std::string& port : line.ports) {
        if (const std::string problem = CCorvaneCommandLine::PortProblem(port); !problem.empty()) {
            std::fprintf(stderr, "Corvane: %s\n", problem.c_str());
        }
    }
    CCarbonXSerialPort::SetExtraPortPaths(line.ports);
    const CDesktopSession desktop;

    CSplashHandler::RegisterSplashClasses();
    CApp::SetClassRegistration(MyRegisterClasses);
    try {
        CCorvaneDocApp app;
        CDesktopSession::WireApplication(app);
        // Posted pointer events are global; the window system counts from its own corner.
        if (const QScreen* primary = QGuiApplication::primaryScreen()) {
            const QPoint corner = primary->geometry().topLeft();
            EventPosting::SetMainOrigin(Point{SInt16(corner.y()), SInt16(corner.x())});
        }
        app.InstallProjector();
        // Other programs reach the application on the session bus, when there is one; its name is ours already.
        std::unique_ptr<CCorvaneDBusAdaptor> adaptor;
        if (bus.isConnected()) {
            adaptor = std::make_unique<CCorvaneDBusAdaptor>(app, bus);
            adaptor->Register(false);
        }
        if (app.ReadyToRun()) {
            // The launch: documents named on the command line open, else the deferred start-up runs.
            std::vector<std::string> documents = line.documents;
            UEventPump::PostFrameworkCall([&app, documents] {
                std::exception_ptr firstFailure;
                for (const std::string& path : documents) {
                    FSSpec spec;
                    if (FileSystem::MakeSpec(path, spec) != noErr) {
                        std::fprintf(stderr, "Corvane: %s cannot be opened\n", path.c_str());
                        continue;
                    }
                    try {
                        app.OpenDocument(&spec);
                    } catch (...) {
                        if (!firstFailure) firstFailure = std::current_exception();
                    }
                }
                // With nothing opened the window, and with it the menus, would be missing: start as a plain launch.
                if (LDocument::sDocumentList.empty()) app.HandleAppleEvent(ae_OpenApplication);
                // Reported as any failed command is.
                if (firstFailure) std::rethrow_exception(firstFailure);
            });
            const std::unique_ptr<WatchedDescriptor> stopSignals = QuitOnStopSignals(app);
            app.Run();
        }
    } catch (const LException& e) {
        std::fprintf(stderr, "Corvane: could not start (error %d)\n", int(e.GetErrorCode()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Corvane: could not start: %s\n", e.what());
        return 1;
    } catch (...) {
        std::fprintf(stderr, "Corvane: could not start\n");
        return 1;
    }
    return 0;
}
