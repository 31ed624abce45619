/*
 * Runs the daemon from its command line to its exit or restart. Run detaches, installs the signal
 * handlers and calls daemonMain, whose main loop turns device matches into a panel and then feeds
 * that panel from a single ppoll. Handlers, the loop and the restart speak to each other through
 * gQuitting and gRestartAfterQuitting. InstallSignalHandlers has to come before the loop, because
 * the wait uses the mask it stores. Losing the X server ends the loop like a quit, but makes Run
 * start the program again.
 */
#include "ADaemon.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>

#include "ACommandLine.h"
#include "ADaemonServices.h"
#include "AException.h"
#include "AInteractivePanel.h"
#include "APanelHardware.h"
#include "ASystemLog.h"
#include "AUsbMatchNotifier.h"

// Both flags are polled rather than waited on. gQuitting is set by the signal handler or by the
// loss of the X server, gRestartAfterQuitting only by the latter, so SIGTERM ends the daemon
// without a restart.
volatile std::sig_atomic_t gQuitting = 0;
volatile std::sig_atomic_t gRestartAfterQuitting = 0;

namespace {

// True while the X connection is held by the services; the main loop tries to connect as long as
// it is false.
bool sWatchingForServerDeath = false;

// The signals the daemon answers, with their log lines; a handler only
// records the signal, the main loop writes the line.
struct CaughtSignal {
    int number;
    const char* line;
    // Whether the signal ends the main loop; the others only leave a log line.
    bool quits;
    volatile std::sig_atomic_t caught;
};
CaughtSignal sSignals[] = {
    {SIGHUP, "-- Caught SIGHUP", false, 0},   {SIGTERM, "-- Caught SIGTERM", true, 0},
    {SIGINT, "-- Caught SIGINT", true, 0},    {SIGUSR1, "-- Caught SIGUSR1", false, 0},
    {SIGUSR2, "-- Caught SIGUSR2", false, 0},
};

// Signals are delivered only while the loop waits, so a quit can never slip
// in between the flag test and the wait.
sigset_t sWaitMask;

// Restricted to storing sig_atomic_t flags, since logging is not allowed in a handler. SIGHUP sets
// only its caught flag; SIGTERM sets gQuitting as well.
void HandleSignal(int number) {
    for (CaughtSignal& s : sSignals) {
        if (s.number != number) continue;
        s.caught = 1;
        if (s.quits) gQuitting = 1;
    }
}

// Runs right after the wait, when the signals are blocked again, so no handler can set a flag
// between the test and the clearing. Repeats of one signal before this point give one line.
void LogCaughtSignals() {
    for (CaughtSignal& s : sSignals) {
        if (!s.caught) continue;
        s.caught = 0;
        ASystemLog::Line("%s", s.line);
    }
}

int SleepForTimeInterval(double seconds) {
    // Splits the seconds into whole and nanosecond parts: 5.0 gives 5 and 0, 0.25 would give 0 and
    // 250000000.
    timespec interval{time_t(seconds), long((seconds - std::floor(seconds)) * 1e9)};
    return nanosleep(&interval, nullptr);
}

// Turns the device layer's error into an AOsException, which daemonMain catches as an AException.
// The empty text makes the message carry the error code.
std::unique_ptr<HidDeviceSource> MakeDeviceSource(const SDaemonSources& sources) {
    try {
        if (!sources.replaySocket.empty()) return HidDeviceSource::MakeReplaySource(sources.replaySocket);
        return HidDeviceSource::MakeUdevSource();
    } catch (const HidDeviceError& failure) {
        throw AOsException(failure.code, "");
    }
}

// Owns all that lives as long as one run. Member order matters: mServices keeps a reference to the
// source and the panel one to mServices, so each is declared after what it uses.
class AMainLoop {
public:
    explicit AMainLoop(const SDaemonSources& sources)
        : mSource(MakeDeviceSource(sources)),
          mServices(*mSource),
          mFirst(APanelHardware::kFirstVendor, APanelHardware::kFirstProduct),
          mSecond(APanelHardware::kSecondVendor, APanelHardware::kSecondProduct) {
        mFirst.Initialize(*mSource);
        mSecond.Initialize(*mSource);
    }

    ~AMainLoop() { mPanel.reset(); }

    void Run() {
        while (!gQuitting) {
            if (!sWatchingForServerDeath) WatchForServerDeath();
            // The first notifier wins when both have a match. The reference is kept for the whole
            // inner loop, because TryPanel clears the match and choosing again would then yield
            // mSecond even for a panel found through mFirst.
            ATabletMatchNotifier& current = mFirst.HaveMatchEvent() ? mFirst : mSecond;
            if (!mPanel && (mFirst.HaveMatchEvent() || mSecond.HaveMatchEvent())) TryPanel(current);
            if (!mPanel) {
                // With no panel this also paces the attempts to reach the X server, about one a
                // second when nothing else wakes the loop.
                Wait(1.0);
                continue;
            }
            while (mPanel && !gQuitting) {
                // The departure is seen here, after Wait has handed the device events to the
                // notifiers; the outer loop then looks for a new match.
                if (current.HaveTerminateEvent()) {
                    current.ClearTerminateEvent();
                    mPanel.reset();
                    ASystemLog::Line("-- KV31Driver lost the panel tablet");
                } else {
                    Wait(0.25);
                }
            }
        }
    }

private:
    // Goes from a match to a running panel: device by name, then display, then the panel object.
    // The match is spent before the first step, so a failed attempt is not repeated on the next
    // pass but waits for a new match event.
    void TryPanel(ATabletMatchNotifier& current) {
        current.ClearMatchEvent();
        // A departure seen before this attempt belongs to an earlier device;
        // left standing it would end the new panel at once.
        current.ClearTerminateEvent();
        std::optional<HidDeviceIdentity> device;
        try {
            device = APanelHardware::FindInteractivePanel(*mSource);
        } catch (const AException&) {
        }
        if (!device) {
            ASystemLog::Line("-- Error: can't find hardware");
            return;
        }
        std::uint32_t display = 0;
        try {
            display = APanelHardware::FindInteractivePanelDisplay(mServices.Display());
        } catch (const AException&) {
        }
        if (!display) {
            ASystemLog::Line("-- Error: found device but not display");
            return;
        }
        std::unique_ptr<AInteractivePanel> panel;
        try {
            panel = std::make_unique<AInteractivePanel>(mServices, *device, display);
        } catch (const std::bad_alloc&) {
            ASystemLog::Line("-- Error: can't allocate panel object");
            return;
        } catch (...) {
            ASystemLog::Line("-- Error: Can't create panel object");
            return;
        }
        // The constructor keeps the daemon's own failures as text instead of throwing them, so the
        // object must be asked before it is used.
        if (!panel->IsInitialized()) {
            ASystemLog::Line("-- Failed to initialize panel: %s", panel->GetErrorMessage().c_str());
            return;
        }
        // Set only once the panel is initialised; Run and Wait take a non-null mPanel as a working
        // one.
        mPanel = std::move(panel);
        ASystemLog::Line("-- KV31Driver found the panel tablet");
    }

    // A daemon started before the X server begins watching once it is there.
    void WatchForServerDeath() {
        // No server is an ordinary result here: the flag stays false and the main loop tries
        // again.
        std::unique_ptr<XDisplayLink> display = XDisplayLink::Connect();
        if (!display) return;
        mServices.SetDisplay(std::move(display));
        sWatchingForServerDeath = true;
    }

    // Ends the loop through the same flag as a quit signal, with the restart flag set beside it.
    // The panel has to go before SetDisplay drops the connection.
    void HandleWindowServerDeath() {
        ASystemLog::Line("KV31Driver_v2: Window Server port death detected!");
        mPanel.reset();  // it posts through the connection that is going
        mServices.SetDisplay(nullptr);
        gRestartAfterQuitting = 1;
        gQuitting = 1;
        sWatchingForServerDeath = false;
    }

    // One wait on every source of work, then the work that came in.
    void Wait(double seconds) {
        XDisplayLink* display = mServices.Display();
        // Room for the four add calls below. A source without a descriptor is left out and its
        // pointer stays null, so each is tested before its revents are read.
        pollfd fds[4];
        nfds_t count = 0;
        const auto add = [&](int fd) -> pollfd* {
            if (fd < 0) return nullptr;
            fds[count] = {fd, POLLIN, 0};
            return &fds[count++];
        };
        const pollfd* source = add(mSource->EventFd());
        const pollfd* server = add(display ? display->Fd() : -1);
        const pollfd* device = add(mPanel ? mPanel->DeviceFd() : -1);
        const pollfd* timer = add(mPanel ? mPanel->TimerFd() : -1);
        const timespec timeout{time_t(seconds), long((seconds - std::floor(seconds)) * 1e9)};
        // Installs sWaitMask only for the length of the wait. A signal that was pending is
        // delivered here and makes ppoll return -1, and its line is logged before the early
        // return.
        const int ready = ppoll(fds, count, &timeout, &sWaitMask);
        LogCaughtSignals();
        if (ready < 0 || gQuitting) return;

        // On a timeout all revents are zero, so only the display's failure check below can still
        // do something.
        if (source && source->revents) {
            for (const HidDeviceEvent& event : mSource->TakeEvents()) {
                mFirst.HandleEvent(event);
                mSecond.HandleEvent(event);
            }
        }
        if (device && device->revents) mPanel->MyIOHIDCallback();
        // The pen reports are handled before the click timer, so a step that is due follows the
        // newest input.
        if (timer && timer->revents && mPanel) mPanel->TimerFired();
        // HasFailed is asked even when the server's descriptor was quiet, because the panel calls
        // above may have posted through the connection and found it broken.
        if (display && ((server && server->revents && !display->DrainEvents()) || display->HasFailed()))
            HandleWindowServerDeath();
    }

    std::unique_ptr<HidDeviceSource> mSource;
    ADaemonServices mServices;
    ATabletMatchNotifier mFirst;
    ATabletMatchNotifier mSecond;
    std::unique_ptr<AInteractivePanel> mPanel;
};

}  // namespace

SDaemonSources ADaemon::InstalledSources() { return SDaemonSources{"", KV31DRIVER_STARTUP_PATH}; }

// The fork also makes setsid possible, since a process group leader may not call it and the child
// is not one. The parent leaves with _exit, which does not flush the stdio buffers it shares in
// copy with the child.
bool ADaemon::BecomeDaemon() {
    const pid_t child = fork();
    if (child < 0) return false;
    if (child > 0) _exit(0);
    if (setsid() < 0 || chdir("/") != 0) return false;
    umask(022);
    // Diagnostics keep being written; on /dev/null they cannot reach a
    // descriptor opened later in 0, 1 or 2.
    const int null = open("/dev/null", O_RDWR);
    if (null < 0) return false;
    for (int fd = 0; fd <= 2; ++fd)
        if (dup2(null, fd) < 0) return false;
    // If descriptor 0 was closed at the start, open may return 0 itself; closing it then would
    // undo the redirection. Only a number above 2 is a spare.
    if (null > 2) close(null);
    return true;
}

// Blocks the signals first and installs the handlers after, so none runs before the main loop
// waits. sWaitMask is the mask found at the start with the daemon's own signals taken out, which
// opens them for ppoll alone.
void ADaemon::InstallSignalHandlers() {
    sigset_t blocked;
    sigemptyset(&blocked);
    for (const CaughtSignal& s : sSignals) sigaddset(&blocked, s.number);
    sigprocmask(SIG_BLOCK, &blocked, &sWaitMask);
    for (const CaughtSignal& s : sSignals) sigdelset(&sWaitMask, s.number);
    struct sigaction action {};
    action.sa_handler = HandleSignal;
    // No other signal interrupts a running handler, so the flags of one signal are stored
    // together.
    sigfillset(&action.sa_mask);
    for (const CaughtSignal& s : sSignals) sigaction(s.number, &action, nullptr);
}

int ADaemon::daemonMain(const SDaemonSources& sources) {
    ASystemLog::Line("-- KV31Driver %s starting", kDriverVersion);
    int status = 0;
    try {
        // The loop lives in this block, so panel, connection and device source are closed before
        // the exit line and before any restart.
        AMainLoop loop(sources);
        loop.Run();
    } catch (const AException& failure) {
        ASystemLog::Line("-- Error: can't watch for the panel: %s", failure.GetMessage().c_str());
        status = 1;
    }
    ASystemLog::Line("-- KV31Driver %s exiting", kDriverVersion);
    return status;
}

int ADaemon::Run(int argc, const char* const argv[], const SDaemonSources& sources) {
    const ACommandLine line = ACommandLine::Read(argc, argv);
    if (line.action == ACommandLine::Action::PrintUsage) {
        std::fputs(kUsageLine, stdout);
        return 1;
    }
    if (line.action == ACommandLine::Action::PrintVersion) {
        std::printf("KV31Driver_v2 (%s)\n", kDriverVersion);
        return 1;
    }
    ASystemLog::CopyToStandardError(line.foreground);
    // Empties the buffer before the fork, so parent and child cannot both write the same text.
    std::fflush(stdout);
    if (!line.foreground && !BecomeDaemon()) {
        ASystemLog::Line("could not convert process to daemon. Exiting.");
        return 1;
    }
    InstallSignalHandlers();
    const int status = daemonMain(sources);
    // Only a loop that ended normally after losing the X server goes on to the restart.
    if (status != 0 || !gRestartAfterQuitting) return status;
    // Gives the X server time to return. The daemon's signals are still blocked, so they cannot
    // cut the sleep short.
    SleepForTimeInterval(5.0);
    ASystemLog::Line("Attempting restart of KV31Driver_v2");
    // A successful exec discards unwritten stdio buffers.
    std::fflush(nullptr);
    const char* path = sources.startupPath.c_str();
    // The new process gets its path as the only argument; options of this run, such as -d, are not
    // passed on.
    char* const arguments[] = {const_cast<char*>(path), nullptr};
    // Signals stay blocked across exec; the new process must receive them.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execv(path, arguments);
    return 0;
}
