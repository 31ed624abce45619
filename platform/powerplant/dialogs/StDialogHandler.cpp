#include "StDialogHandler.h"

#include <algorithm>

#include "EventPump.h"
#include "LApplication.h"
#include "LPeriodical.h"
#include "LUndoer.h"
#include "LWindow.h"
#include "Sounds.h"
#include "Ticks.h"
#include "UDesktop.h"
#include "UReanimator.h"

StDialogHandler::StDialogHandler(ResIDT inDialogID, LCommander* inSuper) : LCommander(inSuper) {
    AddAttachment(new LUndoer);
    mDialog = LWindow::CreateWindow(inDialogID, this);
    UReanimator::LinkListenerToBroadcasters(this, mDialog, inDialogID);
    // A modal dialog deactivates the desktop behind it (the application's hooks hear it) while it runs.
    if (mDialog->HasAttribute(windAttr_Modal)) {
        mDeactivatedDesktop = true;
        UDesktop::Deactivate();
    }
    mDialog->Show();
    mDialog->Select();
}

StDialogHandler::~StDialogHandler() {
    // Hidden first, the dialog hands the front to the window below it: a dialog this one was opened
    // from takes its next click as a click, not as the one that brings it forward.
    if (mDialog != nullptr) mDialog->Hide();
    delete mDialog;
    if (mDeactivatedDesktop) UDesktop::Activate();
}

bool StDialogHandler::AllowSubRemoval(LCommander* inSub) { return inSub != mDialog; }

void StDialogHandler::ListenToMessage(MessageT inMessage, void*) { mMessage = inMessage; }

void StDialogHandler::EventMouseDown(const EventRecord& inMacEvent) {
    LWindow* window = nullptr;
    const SInt16 part = LWindow::FindEventWindow(inMacEvent, &window);
    if (window == nullptr) {
        return;
    }
    // Utility windows take their clicks before this, through the application's attachment.
    if (window == mDialog || window->HasAttribute(windAttr_Floating)) {
        window->HandleClick(inMacEvent, part);
    } else {
        ::SysBeep(1);
    }
}

void StDialogHandler::WakeBy(UInt32 inTick) {
    if (mWakesByTick && SInt32(inTick - mWakeTick) >= 0) return;
    mWakeTick = inTick;
    mWakesByTick = true;
}

UInt32 StDialogHandler::TicksToSleep() {
    UInt32 sleep = mSleepTime;
    if (const LApplication* app = LApplication::GetApplication()) sleep = std::min(sleep, app->GetSleepTime());
    sleep = std::min(sleep, LPeriodical::TicksUntilAPassIsDue());
    if (mWakesByTick) {
        mWakesByTick = false;
        sleep = std::min(sleep, UInt32(std::max<SInt32>(SInt32(mWakeTick - TickCount()), 0)));
    }
    return sleep;
}

MessageT StDialogHandler::DoDialog() {
    // Once: a loop that takes no cancel goes on stepping, as before.
    if (LApplication::AreAnswersStopped() && !mCancelledForTheSessionEnd) {
        mCancelledForTheSessionEnd = true;
        return msg_Cancel;
    }
    // As in the application's step, the pass after an event gives idle time at once.
    const UInt32 sleep = TicksToSleep();
    EventRecord event;
    mIdleAfterEvent = ::WaitNextEvent(everyEvent, &event, mIdleAfterEvent ? 0 : sleep, nullptr);
    if (mIdleAfterEvent) {
        ExecuteAttachmentsAndDispatch(event);
    } else if (ExecuteAttachments(msg_Event, &event)) {
        LPeriodical::DevoteTimeToIdlers(event);
    }
    LPeriodical::DevoteTimeToRepeaters(event);
    // Qt input and main-thread calls run whenever anyone pumps, also between passes (a caller
    // polling the modifiers): what was heard since the last pass ended belongs to this one.
    const MessageT message = mMessage;
    mMessage = msg_Nothing;
    return message;
}
