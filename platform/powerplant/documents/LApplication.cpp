#include "LApplication.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "Diagnostics.h"
#include "EventPump.h"
#include "LException.h"
#include "LMenuBar.h"
#include "LPeriodical.h"
#include "LWindow.h"

LApplication* LApplication::sApplication = nullptr;

LApplication::LApplication() : LCommander(nullptr) {
    sApplication = this;
    LCommander::SetDefaultCommander(this);
    LAttachable::SetDefaultAttachable(this);
    SwitchTarget(this);
}

LApplication::~LApplication() {
    if (sApplication == this) {
        sApplication = nullptr;
    }
}

void LApplication::Run() {
    MakeMenuBar();
    Initialize();
    while (!mQuitting) {
        try {
            ProcessNextEvent();
            if (sAtTopLevel && !IsWaitingForAnAnswer()) std::exchange(sAtTopLevel, nullptr)();
        } catch (...) {
            ReportEscapedException(std::current_exception());
        }
    }
}

void LApplication::ProcessNextEvent() {
    // The pass sleeps until the soonest periodical's deadline (a tick for those that want every
    // pass: board engines, replay), the next event, or the application's sleep time. The pass
    // after an event gives idle time at once, so that idlers see at once what the event changed.
    const UInt32 sleep = mIdleAfterEvent ? 0 : std::min(mSleepTime, LPeriodical::TicksUntilAPassIsDue());
    EventRecord event;
    mIdleAfterEvent = ::WaitNextEvent(everyEvent, &event, sleep, nullptr);
    if (mIdleAfterEvent) {
        ExecuteAttachmentsAndDispatch(event);
    } else {
        if (ExecuteAttachments(msg_Event, &event)) {
            UseIdleTime(event);
        }
    }
    LPeriodical::DevoteTimeToRepeaters(event);
    if (LCommander::GetUpdateCommandStatus()) {
        LCommander::SetUpdateCommandStatus(false);
        UpdateMenus();
    }
}

void LApplication::UpdateMenus() {
    if (LMenuBar* menuBar = LMenuBar::GetCurrentMenuBar()) {
        menuBar->UpdateMenus();
    }
}

void LApplication::UseIdleTime(const EventRecord& inMacEvent) {
    LPeriodical::DevoteTimeToIdlers(inMacEvent);
    AdjustCursor(inMacEvent);
}

void LApplication::AdjustCursor(const EventRecord& inMacEvent) {
    // The pane under the mouse chooses the cursor (a splitter shows its arrows).
    LWindow* window = nullptr;
    if (LWindow::FindWindow(inMacEvent.where, &window) == inContent && window->IsActive()) {
        Point port = inMacEvent.where;
        window->GlobalToPortPoint(port);
        window->AdjustMouse(port, inMacEvent, nullptr);
    }
}

void LApplication::DoQuit(SInt32) { mQuitting = true; }

void LApplication::ReportEscapedException(std::exception_ptr inException) {
    try {
        std::rethrow_exception(inException);
    } catch (const LException& e) {
        LogDiagnostic("Uncaught framework exception " + std::to_string(e.GetErrorCode()));
    } catch (const std::exception& e) {
        LogDiagnostic(std::string("Uncaught exception: ") + e.what());
    } catch (...) {
        LogDiagnostic("Uncaught exception");
    }
}
