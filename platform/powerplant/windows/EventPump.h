// The one event pump between Qt and the framework. Qt input is translated into
// event records in our own queue; update records are made on demand from the
// windows' update regions. Every wait (PumpQt, a pause, a Qt dialog's wait, a
// tracking pass) pumps Qt, runs the main-thread calls, pushes what was drawn to the screen
// and rethrows, inside the framework step that called it, the first exception
// that escaped a Qt entry meanwhile. Main thread only.
#pragma once

#include <exception>
#include <functional>

#include "Events.h"
#include "QuickDraw.h"

class APumpedWindows;

class UEventPump {
public:
    // Pumps Qt: everything pending, then waits up to inMaxWaitMs (0 not at all) until the
    // framework has work: a queued record, a main-thread call, a window to update, a change of
    // the mouse or the modifier keys, a wake-up from another thread, a watched descriptor or a
    // periodical started or stopped. Below 0 there is no deadline, and anything Qt delivers ends
    // the wait. True when the wait ended for work rather than for the deadline.
    static bool PumpQt(SInt32 inMaxWaitMs);

    // A pass of a mouse tracking loop: pumps Qt, then waits up to inMaxWaitMs until the pointer,
    // the button or the modifier keys change or another thread calls; the repeaters then get time
    // when a tick has passed since they last did (tracking keeps board input and replay going).
    static void TrackFor(SInt32 inMaxWaitMs);

    // A WaitNextEvent sleep with no deadline: only work for the framework ends it.
    static constexpr UInt32 kSleepForever = 0xFFFFFFFF;
    // Without a Qt application (tests of the framework alone) a wait with no deadline naps this long.
    static constexpr SInt32 kNoQtNapMs = 10;

    // A short wait that keeps the screen live (a button shown pressed): pumps Qt for inMs of
    // real time, dispatching nothing.
    static void PauseFor(SInt32 inMs);

    // The wait of a modal Qt dialog: pumps Qt while inWaiting says so. An exception that escapes
    // meanwhile does not end the wait; the first one is rethrown at the next framework step.
    static void PumpWhile(const std::function<bool()>& inWaiting);

    // The queue.
    static void PostRecord(const EventRecord& inEvent);
    static bool TakeEvent(EventMask inMask, EventRecord& outEvent, bool inRemove = true);
    static void FlushEvents(EventMask inWhichMask, EventMask inStopMask);
    static void MakeNullEvent(EventRecord& outEvent);

    // A call that must run inside a framework step (menu choices, close boxes, requests
    // from other processes): queued as a high-level record and run when it is dispatched.
    static void PostFrameworkCall(std::function<void()> inCall);
    static bool RunFrameworkCall(const EventRecord& inEvent);  // false when not one of ours

    // Every entry from Qt runs its framework code through this: an exception is kept
    // (the first one; later ones are logged) and rethrown by the next PumpQt.
    static void RunGuarded(const std::function<void()>& inCall);
    static void RethrowPendingException();

    // Live input state, fed by the window widgets; injectable for tests.
    static void NoteMouse(Point inGlobal, bool inButtonDown);
    static void NoteModifiers(EventModifiers inModifiers);
    static Point GetGlobalMouse();
    static bool IsButtonDown();
    static EventModifiers GetModifiers();
    static void SetModifierSource(std::function<EventModifiers()> inSource);  // nullptr: the live state

    // The windows the pump updates and flushes; until they are set it sees none.
    static void SetWindows(APumpedWindows* inWindows);

    // Pointer tracking while the button is held, from the pointer's own events: each move the windows
    // saw is handed over once, in the order they came, so a tracker shows every place the pointer
    // passed. ForgetMouseMoves starts a tracking afresh. NextMouseMove sleeps until the next move, the
    // release or the tick inDeadline, repeaters running meanwhile; true with a move.
    static void ForgetMouseMoves();
    static bool NextMouseMove(UInt32 inDeadline, Point& outGlobal);
    // Whether the button is held and its release is not queued yet, asked without pumping.
    static bool IsStillDown();

    // Installs the main-thread waker and the application-state hooks once a Qt application exists.
    static void Install();

    // The ticks the pump waits are converted to milliseconds here.
    static SInt32 TicksToMs(UInt32 inTicks) { return SInt32((UInt64(inTicks) * 1000 + 59) / 60); }
};

// The Toolbox's polling and waiting calls, over the pump.
bool WaitNextEvent(EventMask inMask, EventRecord* outEvent, UInt32 inSleepTicks, RgnHandle inMouseRgn);
bool GetNextEvent(EventMask inMask, EventRecord* outEvent);
bool EventAvail(EventMask inMask, EventRecord* outEvent);
void FlushEvents(EventMask inWhichMask, EventMask inStopMask);
OSErr PostEvent(EventKind inKind, UInt32 inMessage);
bool Button();
bool StillDown();                // the button is down and no mouse-up is queued; repeaters keep running
bool WaitMouseUp();              // as StillDown, but takes the mouse-up from the queue
void GetMouse(Point* outLocal);  // local to the current port
void GetGlobalMouse(Point* outGlobal);
bool WaitMouseMoved(Point inInitialGlobal);
UInt32 GetCurrentKeyModifiers();
UInt32 GetDblTime();
UInt32 GetCaretTime();  // ticks the caret stays on or off: half the desktop's cursor flash period
