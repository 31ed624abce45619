/*
 * Turns Qt's event loop into a queue of event records that callers poll. PumpQt lets Qt deliver
 * input, sleeps if nothing is waiting, flushes the windows, runs main-thread calls and repeaters,
 * and last rethrows an exception that RunGuarded held back. TakeEvent hands out queued records by
 * mask, and makes update records on demand from the windows' own state. The Toolbox calls at the
 * end are thin layers over these, sharing the one PumpState.
 */
#include "EventPump.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStyleHints>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <map>
#include <thread>

#include "Diagnostics.h"
#include "LDragTask.h"
#include "LPeriodical.h"
#include "LWindow.h"
#include "LWindowWidget.h"
#include "MainThreadCall.h"
#include "QDPort.h"
#include "Ticks.h"

namespace {

struct PumpState {
    std::deque<EventRecord> queue;
    // Keyed by the id that the matching high-level record carries in its message, since a record
    // holds only a number.
    std::map<UInt32, std::function<void()>> frameworkCalls;
    UInt32 nextCallID = 1;
    std::exception_ptr pending;
    Point mouse;
    bool buttonDown = false;
    // A set btnState means the button is up, so the state starts with no button pressed.
    EventModifiers modifiers = btnState;
    std::function<EventModifiers()> modifierSource;
    UInt32 lastRepeaterTick = 0;
    bool installed = false;
};

PumpState& State() {
    static PumpState state;
    return state;
}

bool Matches(const EventRecord& inEvent, EventMask inMask) {
    if (inEvent.what == kHighLevelEvent) {
        return (inMask & highLevelEventMask) != 0;
    }
    // Kind n is selected by bit n, so kind 6 needs the bit of value 64. Kinds of 16 and above
    // match nothing here, which also keeps the shift within range.
    return inEvent.what < 16 && (inMask & (1u << inEvent.what)) != 0;
}

// An update record for the frontmost window with something to redraw.
bool MakeUpdateEvent(EventRecord& outEvent) {
    for (LWindow* window : LWindow::GetWindowList()) {
        // The record is built anew at each call and never queued, so a window is offered again
        // until its HasUpdate turns false.
        if (window->HasUpdate()) {
            UEventPump::MakeNullEvent(outEvent);
            outEvent.what = updateEvt;
            outEvent.message = window->GetWindowID();
            return true;
        }
    }
    return false;
}

}  // namespace

void UEventPump::Install() {
    PumpState& state = State();
    // Without an application the flag stays unset, so a later pump tries again once there is one.
    if (state.installed || QCoreApplication::instance() == nullptr) {
        return;
    }
    state.installed = true;
    SetMainThreadWaker([] {
        // Breaks PumpQt's wait in the dispatcher; otherwise a call handed over from another thread
        // would sit until the deadline or the next input.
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
            // The top byte tells the kind of os event, and the low bits tell resume from suspend.
            // Any state but active counts as a suspend.
            e.message = (suspendResumeMessage << 24) | (inState == Qt::ApplicationActive ? resumeFlag : 0);
            PostRecord(e);
        });
    }
}

void UEventPump::PumpQt(SInt32 inMaxWaitMs, bool inRunRepeaters) {
    PumpState& state = State();
    Install();
    QCoreApplication* app = QCoreApplication::instance();
    // Zero and negative waits become 1 ms, so callers may pass a remainder that has already run
    // out.
    const SInt32 waitMs = inMaxWaitMs < 1 ? 1 : inMaxWaitMs;
    if (app == nullptr) {
        if (state.queue.empty() && !MainThreadCallsPending()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        }
    } else {
        app->processEvents(QEventLoop::AllEvents);
        EventRecord update;
        // A window awaiting its update also forbids sleep: its record is not in the queue, so the
        // queue alone would look idle.
        if (state.queue.empty() && !MainThreadCallsPending() && !MakeUpdateEvent(update)) {
            // Sleep in the event dispatcher until input, a main-thread call or the deadline.
            QTimer deadline;
            deadline.setSingleShot(true);
            // WaitForMoreEvents has no time limit of its own; the timer supplies the event that
            // ends it. The elapsed check below bounds the loop by the clock as well.
            deadline.start(waitMs);
            QElapsedTimer elapsed;
            elapsed.start();
            while (deadline.isActive() && state.queue.empty() && !MainThreadCallsPending()) {
                app->processEvents(QEventLoop::WaitForMoreEvents);
                if (elapsed.elapsed() >= waitMs) {
                    break;
                }
            }
        }
    }
    LWindow::FlushAllWindows();
    DrainMainThreadCalls();
    if (inRunRepeaters) {
        const UInt32 now = TickCount();
        // Repeaters run at most once per tick, however often a tight loop pumps.
        if (now != state.lastRepeaterTick) {
            state.lastRepeaterTick = now;
            EventRecord e;
            MakeNullEvent(e);
            LPeriodical::DevoteTimeToRepeaters(e);
        }
    }
    // Comes last, so windows are flushed and pending calls drained before the exception leaves
    // through the pump's caller.
    RethrowPendingException();
}

void UEventPump::PauseFor(SInt32 inMs) {
    QElapsedTimer elapsed;
    elapsed.start();
    // The remainder is measured from the start, not summed: of 50 ms, a pump that returns after 20
    // leaves 30. Records that arrive meanwhile are not taken by this loop.
    for (SInt32 left = inMs; left > 0; left = inMs - SInt32(elapsed.elapsed())) {
        PumpQt(left);
    }
}

void UEventPump::PostRecord(const EventRecord& inEvent) {
    State().queue.push_back(inEvent);
}

bool UEventPump::TakeEvent(EventMask inMask, EventRecord& outEvent, bool inRemove) {
    auto& queue = State().queue;
    // The oldest matching record wins, and those skipped keep their order. With inRemove false it
    // stays queued for the next call.
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (Matches(*it, inMask)) {
            outEvent = *it;
            if (inRemove) {
                queue.erase(it);
            }
            return true;
        }
    }
    // Updates come only after every queued match, so input is not held up by redrawing.
    return (inMask & updateMask) != 0 && MakeUpdateEvent(outEvent);
}

void UEventPump::FlushEvents(EventMask inWhichMask, EventMask inStopMask) {
    auto& queue = State().queue;
    for (auto it = queue.begin(); it != queue.end();) {
        // The stop mask is tested first, so a record in both masks ends the flush and stays.
        // Flushing keys up to a mouse-up turns key, key, up, key into up, key.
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
    // The call is stored before its record is posted, so whoever takes the record finds it.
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
    // An id is good for one run; a second copy of the same record, say from a peek, finds nothing
    // and returns false.
    if (it == state.frameworkCalls.end()) {
        return false;
    }
    // Moved out and erased before it runs, so the call may post others or pump events itself
    // without being run twice, and is gone even if it throws.
    std::function<void()> call = std::move(it->second);
    state.frameworkCalls.erase(it);
    call();
    return true;
}

void UEventPump::RunGuarded(const std::function<void()>& inCall) {
    // Exceptions must not unwind through Qt's event delivery, so the first is kept for PumpQt to
    // throw on the framework's side.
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
        // Cleared before the throw, or the next pump would throw the same exception again.
        state.pending = nullptr;
        std::rethrow_exception(pending);
    }
}

void UEventPump::NoteMouse(Point inGlobal, bool inButtonDown) {
    State().mouse = inGlobal;
    State().buttonDown = inButtonDown;
}

void UEventPump::NoteModifiers(EventModifiers inModifiers) {
    State().modifiers = inModifiers;
}

Point UEventPump::GetGlobalMouse() {
    return State().mouse;
}

bool UEventPump::IsButtonDown() {
    return State().buttonDown;
}

EventModifiers UEventPump::GetModifiers() {
    PumpState& state = State();
    // A source replaces the noted state entirely, the button bit included.
    if (state.modifierSource) {
        return state.modifierSource();
    }
    // The noted button bit is dropped and set again from buttonDown, so the two cannot disagree.
    EventModifiers m = EventModifiers(state.modifiers & ~btnState);
    if (!state.buttonDown) {
        m |= btnState;
    }
    return m;
}

void UEventPump::SetModifierSource(std::function<EventModifiers()> inSource) {
    State().modifierSource = std::move(inSource);
}

// ---- The Toolbox calls ---------------------------------------------------------

bool WaitNextEvent(EventMask inMask, EventRecord* outEvent, UInt32 inSleepTicks, RgnHandle) {
    QElapsedTimer elapsed;
    elapsed.start();
    const SInt32 sleepMs = UEventPump::TicksToMs(inSleepTicks);
    // The pumped flag guarantees one pump even for a sleep of 0: take, pump for 1 ms, take again,
    // then give up with a null event.
    for (bool pumped = false;; pumped = true) {
        if (UEventPump::TakeEvent(inMask, *outEvent)) {
            return true;
        }
        const SInt32 remaining = sleepMs - SInt32(elapsed.elapsed());
        if (pumped && remaining <= 0) {
            break;
        }
        UEventPump::PumpQt(remaining);
    }
    UEventPump::MakeNullEvent(*outEvent);
    return false;
}

bool GetNextEvent(EventMask inMask, EventRecord* outEvent) {
    // Does not pump, so it sees only records already queued and windows already awaiting an
    // update.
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

void FlushEvents(EventMask inWhichMask, EventMask inStopMask) {
    UEventPump::FlushEvents(inWhichMask, inStopMask);
}

OSErr PostEvent(EventKind inKind, UInt32 inMessage) {
    EventRecord e;
    UEventPump::MakeNullEvent(e);
    e.what = inKind;
    e.message = inMessage;
    UEventPump::PostRecord(e);
    return noErr;
}

bool Button() {
    UEventPump::PumpQt(0);
    return UEventPump::IsButtonDown();
}

bool StillDown() {
    UEventPump::PumpQt(1, true);
    EventRecord up;
    // A queued mouse-up ends the press even if the button is down again, so a quick release and
    // new press are not taken for one long hold.
    return UEventPump::IsButtonDown() && !UEventPump::TakeEvent(mUpMask, up, false);
}

bool WaitMouseUp() {
    const bool down = StillDown();
    if (!down) {
        EventRecord up;
        // The release is removed here, so it is not dispatched later as an event of its own.
        UEventPump::TakeEvent(mUpMask, up, true);
    }
    return down;
}

void GetGlobalMouse(Point* outGlobal) {
    *outGlobal = UEventPump::GetGlobalMouse();
}

void GetMouse(Point* outLocal) {
    UEventPump::PumpQt(0);
    Point p = UEventPump::GetGlobalMouse();
    GrafPtr port = GetQDPort();
    if (LWindow* window = LWindow::FetchWindowObjectForPort(port)) {
        window->GlobalToPortPoint(p);
        Rect bounds;
        GetPortBounds(port, &bounds);
        // The port's own origin is added: with a left bound of 100, a point 5 from the edge
        // becomes 105. When the port belongs to no window, the point stays global.
        p.h = SInt16(p.h + bounds.left);
        p.v = SInt16(p.v + bounds.top);
    }
    *outLocal = p;
}

bool WaitMouseMoved(Point inInitialGlobal) {
    const int slop = QCoreApplication::instance() != nullptr ? QGuiApplication::styleHints()->startDragDistance() : 4;
    // StillDown only peeks at the release, so after false the mouse-up is still queued for the
    // caller.
    while (StillDown()) {
        const Point p = UEventPump::GetGlobalMouse();
        // Either axis suffices, and the distance must be exceeded: with a slop of 4, a move of 4
        // is still a click and 5 is a drag.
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
    const int ms = QCoreApplication::instance() != nullptr ? QGuiApplication::styleHints()->mouseDoubleClickInterval() : 400;
    // Milliseconds to ticks at 60 a second, rounded down: 400 ms gives 24.
    return UInt32(ms * 60 / 1000);
}
