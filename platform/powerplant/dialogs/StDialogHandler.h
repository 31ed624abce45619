// The modal dialog loop: the handler on the caller's stack makes the dialog
// under itself, hears its buttons, and is stepped with DoDialog until a
// message ends it. A pass sleeps as the application's step does: until an
// event, the soonest periodical's deadline or the caller's own (WakeBy), and
// no longer than the sleep times of the handler and the application (a
// 0-tick wait still gives the processor away); it runs the dispatcher's
// attachments, dispatches or gives idle time, then the repeaters' time.
// Clicks in other windows beep, except in floating windows; utility windows
// stay usable through an attachment the application puts on the loop while
// the desktop is deactivated around a modal dialog.
#pragma once

#include "EventPump.h"
#include "LApplication.h"
#include "LCommander.h"
#include "LEventDispatcher.h"
#include "LListener.h"

class LWindow;

class StDialogHandler : public LCommander, public LEventDispatcher, public LListener {
public:
    StDialogHandler(ResIDT inDialogID, LCommander* inSuper);
    ~StDialogHandler() override;  // deletes the dialog

    // One pass: the message heard since the previous pass ended (msg_Nothing while none was);
    // msg_Cancel, without a pass, the first time after the application stops waiting for answers.
    MessageT DoDialog();
    LWindow* GetDialog() const { return mDialog; }
    // The longest a pass sleeps, in ticks; UEventPump::kSleepForever (the default) sets no limit of its own.
    void SetSleepTime(UInt32 inTicks) { mSleepTime = inTicks; }
    // The next pass ends by tick inTick at the latest: a loop that checks a deadline of its own after
    // each pass names it here, so that it acts on time however long the pass could sleep.
    void WakeBy(UInt32 inTick);
    void ListenToMessage(MessageT inMessage, void* ioParam) override;

protected:
    void EventMouseDown(const EventRecord& inMacEvent) override;
    bool AllowSubRemoval(LCommander* inSub) override;

private:
    LWindow* mDialog = nullptr;
    MessageT mMessage = msg_Nothing;
    UInt32 TicksToSleep();

    UInt32 mSleepTime = UEventPump::kSleepForever;
    UInt32 mWakeTick = 0;
    bool mWakesByTick = false;
    bool mIdleAfterEvent = false;
    bool mDeactivatedDesktop = false;
    bool mCancelledForTheSessionEnd = false;
    const LApplication::StWaitForAnswer mWaiting;
};
