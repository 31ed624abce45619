#include "EventPump.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QStyleHints>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <limits>
#include <map>
#include <thread>

#include "APumpedWindows.h"
#include "DescriptorWatch.h"
#include "Diagnostics.h"
#include "LDragTask.h"
#include "LPeriodical.h"
#include "MainThreadCall.h"
#include "QDPort.h"
#include "Ticks.h"

namespace {

struct PumpState {
    std::deque<EventRecord> queue;
    std::map<UInt32, std::function<void()>> frameworkCalls;
    UInt32 nextCallID = 1;
    std::exception_ptr pending;
    Point mouse;
    bool buttonDown = false;
    EventModifiers modifiers = btnState;
    std::function<EventModifiers()> modifierSource;
    UInt32 lastRepeaterTick = 0;
    bool installed = false;
    APumpedWindows* windows = nullptr;
    // What ends a wait besides a queued record or call: the live input state changed (a
    // mouse move, a modifier key), or another thread asked the main thread to look at its queues.
    bool inputNoted = false;
    std::atomic<bool> wakeRequested{false};
    // The pointer's moves while the button is held, oldest first; a tracker that falls behind loses
    // the oldest, so the queue stays small.
    std::deque<Point> moves;
};

constexpr size_t kMaxMouseMoves = 256;

PumpState& State() {
    static PumpState state;
    return state;
}

bool Matches(const EventRecord& inEvent, EventMask inMask) {
    if (inEvent.what == kHighLevelEvent) {
        return (inMask & highLevelEventMask) != 0;
    }
    return inEvent.what < 16 && (inMask & (1u << inEvent.what)) != 0;
}

// An update record for the frontmost window with something to redraw.
bool MakeUpdateEvent(EventRecord& outEvent) {
    UInt32 windowID = 0;
    APumpedWindows* windows = State().windows;
    if (windows == nullptr || !windows->FindWindowToUpdate(windowID)) {
        return false;
    }
    UEventPump::MakeNullEvent(outEvent);
    outEvent.what = updateEvt;
    outEvent.message = windowID;
    return true;
}

void FlushWindows() {
    if (APumpedWindows* windows = State().windows) {
        windows->FlushAll();
    }
}

// Whether the framework has something to do now, so a wait must end.
// A wake-up from another thread counts once: it stays pending from when it came until a wait sees it.
bool FrameworkWorkPending(PumpState& inState, UInt32 inPeriodicalChanges) {
    EventRecord update;
    return !inState.queue.empty() || MainThreadCallsPending() || inState.inputNoted ||
           inState.wakeRequested.exchange(false, std::memory_order_acq_rel) ||
           LPeriodical::GetChangeCount() != inPeriodicalChanges || MakeUpdateEvent(update);
}

// Sleeps in the event dispatcher until inDone says so or inMaxWaitMs have passed; true when inDone did.
template <class Done>
bool SleepInDispatcher(QCoreApplication& inApp, SInt32 inMaxWaitMs, Done inDone) {
    QTimer deadline;
    deadline.setSingleShot(true);
    // Qt's coarse timers may fire up to 5 % early, and each early one cost a second, short sleep.
    deadline.setTimerType(Qt::PreciseTimer);
    deadline.start(inMaxWaitMs);
    QElapsedTimer elapsed;
    elapsed.start();
    while (deadline.isActive()) {
        if (inDone()) return true;
        if (elapsed.elapsed() >= inMaxWaitMs) return false;
        inApp.processEvents(QEventLoop::WaitForMoreEvents);
    }
    return inDone();
}

// A pass of a wait that dispatches nothing (a pause, a tracking pass, a Qt dialog's wait). What was
// drawn goes to the screen before the sleep, not once it ends. Records queued and windows to update
// wait for the framework step after the wait, so they cannot end the sleep (they would make it spin):
// only inDone or a call from another thread does, and the calls run after it. A wake-up the sleep sees
// is left pending for the wait after it.
template <class Done>
void QuietPass(QCoreApplication& inApp, PumpState& ioState, SInt32 inMaxWaitMs, Done inDone) {
    FlushWindows();
    inApp.processEvents(QEventLoop::AllEvents);
    bool woken = false;
    SleepInDispatcher(inApp, inMaxWaitMs, [&] {
        if (ioState.wakeRequested.exchange(false, std::memory_order_acq_rel)) woken = true;
        return inDone() || MainThreadCallsPending();
    });
    if (woken) ioState.wakeRequested.store(true, std::memory_order_release);
    FlushWindows();
    DrainMainThreadCalls();
}

// The event loop's watch of one descriptor.
class QtWatchedDescriptor final : public WatchedDescriptor {
public:
    QtWatchedDescriptor(int inFd, std::function<void()> inReadable)
        : mNotifier(inFd, QSocketNotifier::Read), mReadable(std::move(inReadable)) {
        QObject::connect(&mNotifier, &QSocketNotifier::activated, [this] {
            UEventPump::RunGuarded(mReadable);
            State().wakeRequested.store(true, std::memory_order_release);
        });
    }

private:
    QSocketNotifier mNotifier;
    std::function<void()> mReadable;
};

}  // namespace

void UEventPump::SetWindows(APumpedWindows* inWindows) { State().windows = inWindows; }

void UEventPump::Install() {
    PumpState& state = State();
    if (state.installed || QCoreApplication::instance() == nullptr) {
        return;
    }
    state.installed = true;
    SetDescriptorWatcher([](int inFd, std::function<void()> inReadable) -> std::unique_ptr<WatchedDescriptor> {
        return std::make_unique<QtWatchedDescriptor>(inFd, std::move(inReadable));
    });
    SetMainThreadWaker([] {
        State().wakeRequested.store(true, std::memory_order_release);
        if (QAbstractEventDispatcher* dispatcher =
                QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread())) {
            dispatcher->wakeUp();
        }
    });
    // The drag had the pointer, so the release never reached a window.
    LDragTask::SetDragEndHook(
        [] { NoteMouse(GetGlobalMouse(), (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0); });
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QObject::connect(gui, &QGuiApplication::applicationStateChanged, [](Qt::ApplicationState inState) {
            EventRecord e;
            MakeNullEvent(e);
            e.what = osEvt;
            e.message = (suspendResumeMessage << 24) | (inState == Qt::ApplicationActive ? resumeFlag : 0);
            PostRecord(e);
        });
    }
}

bool UEventPump::PumpQt(SInt32 inMaxWaitMs) {
    PumpState& state = State();
    Install();
    QCoreApplication* app = QCoreApplication::instance();
    state.inputNoted = false;
    const UInt32 periodicalChanges = LPeriodical::GetChangeCount();
    bool work = false;
    if (app == nullptr) {
        if (inMaxWaitMs != 0 && state.queue.empty() && !MainThreadCallsPending()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(inMaxWaitMs < 0 ? kNoQtNapMs : inMaxWaitMs));
        }
    } else {
        // What was drawn since the last pass goes to the screen before any sleep, not once the sleep ends.
        FlushWindows();
        app->processEvents(QEventLoop::AllEvents);
        work = FrameworkWorkPending(state, periodicalChanges);
        if (inMaxWaitMs < 0 && !work) {
            // No deadline: sleep in the event dispatcher until anything at all happens, so that
            // what Qt delivered (a reply from another program, say) is looked at by the next pass.
            app->processEvents(QEventLoop::WaitForMoreEvents);
            work = true;
        } else if (inMaxWaitMs > 0 && !work) {
            work = SleepInDispatcher(*app, inMaxWaitMs, [&] { return FrameworkWorkPending(state, periodicalChanges); });
        }
    }
    FlushWindows();
    DrainMainThreadCalls();
    RethrowPendingException();
    return work;
}

void UEventPump::TrackFor(SInt32 inMaxWaitMs) {
    PumpState& state = State();
    Install();
    QCoreApplication* app = QCoreApplication::instance();
    state.inputNoted = false;
    if (app == nullptr) {
        PumpQt(inMaxWaitMs);
    } else {
        QuietPass(*app, state, inMaxWaitMs, [&] { return state.inputNoted; });
    }
    const UInt32 now = TickCount();
    if (now != state.lastRepeaterTick) {
        state.lastRepeaterTick = now;
        EventRecord e;
        MakeNullEvent(e);
        LPeriodical::DevoteTimeToRepeaters(e);
    }
    RethrowPendingException();
}

// Calls from other threads are run as they come.
void UEventPump::PauseFor(SInt32 inMs) {
    PumpState& state = State();
    Install();
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::max<SInt32>(inMs, 0)));
        PumpQt(0);
        return;
    }
    QElapsedTimer elapsed;
    elapsed.start();
    for (SInt32 left = inMs; left > 0; left = inMs - SInt32(elapsed.elapsed())) {
        QuietPass(*app, state, left, [] { return false; });
        RethrowPendingException();
    }
}

// Only Qt can end the wait (the dialog's answer, a signal's notice, a call from another thread, which
// wakes the dispatcher), so it has no deadline: each pass looks at the answer whenever Qt delivers
// something.
void UEventPump::PumpWhile(const std::function<bool()>& inWaiting) {
    PumpState& state = State();
    Install();
    QCoreApplication* app = QCoreApplication::instance();
    std::exception_ptr later;
    while (inWaiting()) {
        try {
            if (app == nullptr) {
                PumpQt(kNoQtNapMs);
                continue;
            }
            QuietPass(*app, state, std::numeric_limits<SInt32>::max(), [&] { return !inWaiting(); });
            RethrowPendingException();
        } catch (...) {
            if (!later) later = std::current_exception();
        }
    }
    if (later) RunGuarded([later] { std::rethrow_exception(later); });
}

void UEventPump::PostRecord(const EventRecord& inEvent) { State().queue.push_back(inEvent); }

bool UEventPump::TakeEvent(EventMask inMask, EventRecord& outEvent, bool inRemove) {
    auto& queue = State().queue;
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (Matches(*it, inMask)) {
            outEvent = *it;
            if (inRemove) {
                queue.erase(it);
            }
            return true;
        }
    }
    return (inMask & updateMask) != 0 && MakeUpdateEvent(outEvent);
}

void UEventPump::FlushEvents(EventMask inWhichMask, EventMask inStopMask) {
    auto& queue = State().queue;
    for (auto it = queue.begin(); it != queue.end();) {
        if (Matches(*it, inStopMask)) {
            break;
        }
        it = Matches(*it, inWhichMask) ? queue.erase(it) : it + 1;
    }
}

void UEventPump::MakeNullEvent(EventRecord& outEvent) {
    outEvent = EventRecord{};
    outEvent.what = nullEvent;
    outEvent.when = TickCount();
    outEvent.where = GetGlobalMouse();
    outEvent.modifiers = GetModifiers();
}

void UEventPump::PostFrameworkCall(std::function<void()> inCall) {
    PumpState& state = State();
    const UInt32 id = state.nextCallID++;
    state.frameworkCalls.emplace(id, std::move(inCall));
    EventRecord e;
    MakeNullEvent(e);
    e.what = kHighLevelEvent;
    e.message = id;
    PostRecord(e);
}

bool UEventPump::RunFrameworkCall(const EventRecord& inEvent) {
    PumpState& state = State();
    if (inEvent.what != kHighLevelEvent) {
        return false;
    }
    auto it = state.frameworkCalls.find(inEvent.message);
    if (it == state.frameworkCalls.end()) {
        return false;
    }
    std::function<void()> call = std::move(it->second);
    state.frameworkCalls.erase(it);
    call();
    return true;
}

void UEventPump::RunGuarded(const std::function<void()>& inCall) {
    try {
        inCall();
    } catch (...) {
        PumpState& state = State();
        if (!state.pending) {
            state.pending = std::current_exception();
        } else {
            LogDiagnostic("A second exception escaped a Qt entry before the first was reported; dropped");
        }
    }
}

void UEventPump::RethrowPendingException() {
    PumpState& state = State();
    if (state.pending) {
        std::exception_ptr pending = state.pending;
        state.pending = nullptr;
        std::rethrow_exception(pending);
    }
}

void UEventPump::NoteMouse(Point inGlobal, bool inButtonDown) {
    PumpState& state = State();
    if (!(state.mouse == inGlobal) || state.buttonDown != inButtonDown) state.inputNoted = true;
    if (inButtonDown && !(state.mouse == inGlobal)) {
        if (state.moves.size() >= kMaxMouseMoves) state.moves.pop_front();
        state.moves.push_back(inGlobal);
    }
    state.mouse = inGlobal;
    state.buttonDown = inButtonDown;
}

void UEventPump::NoteModifiers(EventModifiers inModifiers) {
    PumpState& state = State();
    if (state.modifiers != inModifiers) state.inputNoted = true;
    state.modifiers = inModifiers;
}

Point UEventPump::GetGlobalMouse() { return State().mouse; }

bool UEventPump::IsButtonDown() { return State().buttonDown; }

EventModifiers UEventPump::GetModifiers() {
    PumpState& state = State();
    if (state.modifierSource) {
        return state.modifierSource();
    }
    EventModifiers m = EventModifiers(state.modifiers & ~btnState);
    if (!state.buttonDown) {
        m |= btnState;
    }
    return m;
}

void UEventPump::SetModifierSource(std::function<EventModifiers()> inSource) {
    State().modifierSource = std::move(inSource);
}

void UEventPump::ForgetMouseMoves() { State().moves.clear(); }

bool UEventPump::IsStillDown() {
    EventRecord up;
    return IsButtonDown() && !TakeEvent(mUpMask, up, false);
}

bool UEventPump::NextMouseMove(UInt32 inDeadline, Point& outGlobal) {
    PumpState& state = State();
    for (;;) {
        if (!state.moves.empty()) {
            outGlobal = state.moves.front();
            state.moves.pop_front();
            return true;
        }
        const auto remaining = SInt32(inDeadline - TickCount());
        if (!IsStillDown() || remaining <= 0) return false;
        // No longer than the repeaters allow, so they keep their pace.
        TrackFor(TicksToMs(std::min<UInt32>(UInt32(remaining), LPeriodical::TicksUntilAPassIsDue())));
    }
}

// ---- The Toolbox calls ---------------------------------------------------------

bool WaitNextEvent(EventMask inMask, EventRecord* outEvent, UInt32 inSleepTicks, RgnHandle) {
    QElapsedTimer elapsed;
    elapsed.start();
    const bool noDeadline = inSleepTicks == UEventPump::kSleepForever;
    const SInt32 sleepMs = noDeadline ? 0 : UEventPump::TicksToMs(inSleepTicks);
    bool work = false;
    for (bool pumped = false;; pumped = true) {
        if (UEventPump::TakeEvent(inMask, *outEvent)) {
            return true;
        }
        // Work with no event (a main-thread call, a wake-up from board input, a notice) ends the
        // sleep with a null event, so that the periodicals see it at once.
        const SInt32 remaining = sleepMs - SInt32(elapsed.elapsed());
        if (pumped && (noDeadline || work || remaining <= 0)) {
            break;
        }
        // A loop of zero sleeps (a dialog that never waits) naps a millisecond, so it never spins.
        work = UEventPump::PumpQt(noDeadline ? -1 : std::max<SInt32>(remaining, 1));
    }
    UEventPump::MakeNullEvent(*outEvent);
    return false;
}

bool GetNextEvent(EventMask inMask, EventRecord* outEvent) {
    if (UEventPump::TakeEvent(inMask, *outEvent)) {
        return true;
    }
    UEventPump::MakeNullEvent(*outEvent);
    return false;
}

bool EventAvail(EventMask inMask, EventRecord* outEvent) {
    if (UEventPump::TakeEvent(inMask, *outEvent, false)) {
        return true;
    }
    UEventPump::MakeNullEvent(*outEvent);
    return false;
}

void FlushEvents(EventMask inWhichMask, EventMask inStopMask) { UEventPump::FlushEvents(inWhichMask, inStopMask); }

OSErr PostEvent(EventKind inKind, UInt32 inMessage) {
    EventRecord e;
    UEventPump::MakeNullEvent(e);
    e.what = inKind;
    e.message = inMessage;
    UEventPump::PostRecord(e);
    return noErr;
}

bool Button() {
    UEventPump::PumpQt(1);  // asked in loops: a short nap keeps them from spinning
    return UEventPump::IsButtonDown();
}

bool StillDown() {
    // Asked in tracking loops. A loop that autoscrolls or repeats while the pointer rests counts
    // ticks, so a pass sleeps until the pointer or the button changes or a tick has passed, the
    // repeaters running meanwhile; once the button is up there is nothing to wait for.
    if (!UEventPump::IsStillDown()) return false;
    UEventPump::TrackFor(UEventPump::TicksToMs(1));
    return UEventPump::IsStillDown();
}

bool WaitMouseUp() {
    const bool down = StillDown();
    if (!down) {
        EventRecord up;
        UEventPump::TakeEvent(mUpMask, up, true);
    }
    return down;
}

void GetGlobalMouse(Point* outGlobal) { *outGlobal = UEventPump::GetGlobalMouse(); }

void GetMouse(Point* outLocal) {
    UEventPump::PumpQt(0);
    Point p = UEventPump::GetGlobalMouse();
    GrafPtr port = GetQDPort();
    APumpedWindows* windows = State().windows;
    if (windows != nullptr && windows->GlobalToWindowPort(port, p)) {
        Rect bounds;
        GetPortBounds(port, &bounds);
        p.h = SInt16(p.h + bounds.left);
        p.v = SInt16(p.v + bounds.top);
    }
    *outLocal = p;
}

bool WaitMouseMoved(Point inInitialGlobal) {
    const int slop = QCoreApplication::instance() != nullptr ? QGuiApplication::styleHints()->startDragDistance() : 4;
    while (StillDown()) {
        const Point p = UEventPump::GetGlobalMouse();
        if (std::abs(p.h - inInitialGlobal.h) > slop || std::abs(p.v - inInitialGlobal.v) > slop) {
            return true;
        }
    }
    return false;
}

UInt32 GetCurrentKeyModifiers() {
    UEventPump::PumpQt(0);
    return UEventPump::GetModifiers();
}

UInt32 GetDblTime() {
    const int ms =
        QCoreApplication::instance() != nullptr ? QGuiApplication::styleHints()->mouseDoubleClickInterval() : 400;
    return UInt32(ms * 60 / 1000);
}

UInt32 GetCaretTime() {
    const int flashMs = QCoreApplication::instance() != nullptr ? QGuiApplication::styleHints()->cursorFlashTime() : 0;
    return flashMs > 0 ? UInt32(flashMs / 2 * 60 / 1000) : 30;
}
