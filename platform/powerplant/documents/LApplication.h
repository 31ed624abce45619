// The application: the top commander and the event dispatcher, with the
// event-loop step. Run steps until DoQuit; a step waits no longer than the
// periodicals allow (one tick while any is registered), dispatches one event
// or gives idle time, then gives the repeaters theirs and updates the menus
// when asked. A step lets exceptions out: the system's step catches them.
#pragma once

#include <exception>
#include <functional>

#include "LCommander.h"
#include "LEventDispatcher.h"

class LApplication : public LCommander, public LEventDispatcher {
public:
    LApplication();
    ~LApplication() override;

    virtual void Run();
    virtual void ProcessNextEvent();
    virtual void DoQuit(SInt32 inSaveOption = 0);
    bool IsQuitting() const { return mQuitting; }
    // The session is ending and nobody is there to answer: every wait for an answer (a question, an
    // alert, a dialog's pass) gives up, answering cancel, so that what waits on it unwinds.
    static void StopWaitingForAnswers() { sAnswersStopped = true; }
    static bool AreAnswersStopped() { return sAnswersStopped; }
    // Whether a step taken now runs inside a wait for an answer, whose caller still holds what it asks about.
    static bool IsWaitingForAnAnswer() { return sWaitsForAnswers > 0; }
    // Runs inCall at the top of the event loop, once every wait for an answer has returned: a step taken
    // inside such a wait must not close what its caller still holds. A later call replaces an earlier one.
    static void CallAtTopLevel(std::function<void()> inCall) { sAtTopLevel = std::move(inCall); }
    // Marks a wait for an answer while it lives.
    class StWaitForAnswer {
    public:
        StWaitForAnswer() { ++sWaitsForAnswers; }
        ~StWaitForAnswer() { --sWaitsForAnswers; }
        StWaitForAnswer(const StWaitForAnswer&) = delete;
        StWaitForAnswer& operator=(const StWaitForAnswer&) = delete;
    };

    // The longest a step sleeps, in ticks, when no periodical's deadline comes sooner;
    // UEventPump::kSleepForever sets no limit.
    void SetSleepTime(UInt32 inTicks) { mSleepTime = inTicks; }
    UInt32 GetSleepTime() const { return mSleepTime; }

    virtual void Initialize() {}
    virtual void MakeMenuBar() {}
    virtual void UpdateMenus();                               // the menu bar asks the target for every item's status
    virtual void UseIdleTime(const EventRecord& inMacEvent);  // idlers, then the cursor
    virtual void AdjustCursor(const EventRecord& inMacEvent);

    static LApplication* GetApplication() { return sApplication; }

protected:
    // Run's own report of an exception that escaped a step (the system's step reports its own).
    virtual void ReportEscapedException(std::exception_ptr inException);

private:
    UInt32 mSleepTime = 60;
    bool mIdleAfterEvent = false;
    bool mQuitting = false;
    static LApplication* sApplication;
    static inline bool sAnswersStopped = false;
    static inline int sWaitsForAnswers = 0;
    static inline std::function<void()> sAtTopLevel;
};
