// The application: the top commander and the event dispatcher, with the
// event-loop step. Run steps until DoQuit; a step waits no longer than the
// periodicals allow (one tick while any is registered), dispatches one event
// or gives idle time, then gives the repeaters theirs and updates the menus
// when asked. A step lets exceptions out: the system's step catches them.
#pragma once

#include <exception>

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
    // The session is ending and nobody is there to answer: every wait for an answer gives up.
    void StopWaitingForAnswers() { mAnswersStopped = true; }
    bool AreAnswersStopped() const { return mAnswersStopped; }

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
    bool mAnswersStopped = false;
    static LApplication* sApplication;
};
