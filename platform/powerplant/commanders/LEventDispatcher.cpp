/*
 * Routes Mac-style event records to windows, menus and commanders. An event enters through
 * ExecuteAttachmentsAndDispatch, and DispatchEvent picks one virtual handler by its kind, so a
 * subclass can replace a single step. Dispatchers nest: the newest one is current, and each
 * remembers the one before it. Click counting keeps its state in function statics, shared by all
 * dispatchers.
 */
#include "LEventDispatcher.h"

#include <cstdlib>

#include "EventPump.h"
#include "LCommander.h"
#include "LMenuBar.h"
#include "LWindow.h"

LEventDispatcher* LEventDispatcher::sCurrentDispatcher = nullptr;

LEventDispatcher::LEventDispatcher() : mSavedDispatcher(sCurrentDispatcher) { sCurrentDispatcher = this; }

// Restores the previous dispatcher only while this one is current, so dispatchers have to go in
// reverse order of creation for the chain to unwind.
LEventDispatcher::~LEventDispatcher() {
    if (sCurrentDispatcher == this) {
        sCurrentDispatcher = mSavedDispatcher;
    }
}

void LEventDispatcher::ExecuteAttachmentsAndDispatch(EventRecord& ioEvent) {
    // The kind is tested after the attachments ran, because they get the record itself and may
    // change it.
    if (ExecuteAttachments(msg_Event, &ioEvent) && ioEvent.what != nullEvent) {
        DispatchEvent(ioEvent);
    }
}

void LEventDispatcher::DispatchEvent(const EventRecord& inMacEvent) {
    switch (inMacEvent.what) {
        case mouseDown:
            EventMouseDown(inMacEvent);
            break;
        case mouseUp:
            EventMouseUp(inMacEvent);
            break;
        case keyDown:
        case autoKey:
            EventKeyDown(inMacEvent);
            break;
        case updateEvt:
            EventUpdate(inMacEvent);
            break;
        case activateEvt:
            EventActivate(inMacEvent);
            break;
        case osEvt:
            EventOS(inMacEvent);
            break;
        case kHighLevelEvent:
            EventHighLevel(inMacEvent);
            break;
        default:
            break;
    }
}

void LEventDispatcher::EventMouseDown(const EventRecord& inMacEvent) {
    // A second press soon after the first and near it counts 2, and so on.
    static UInt32 sLastWhen = 0;
    // A starting point this far out keeps the first press from counting as near an ordinary
    // position.
    static Point sLastWhere{-32768, -32768};
    const bool near =
        std::abs(inMacEvent.where.h - sLastWhere.h) <= 4 && std::abs(inMacEvent.where.v - sLastWhere.v) <= 4;
    // Each press is compared with the one just before it, not with the first of the series. With a
    // double-click time of 30, presses on one spot at 1000, 1020 and 1045 count 1, 2 and 3; a next
    // one at 1100 counts 1 again.
    LPane::SetClickCount(near && inMacEvent.when - sLastWhen <= GetDblTime() ? SInt16(LPane::GetClickCount() + 1) : 1);
    sLastWhen = inMacEvent.when;
    sLastWhere = inMacEvent.where;
    LWindow* window = nullptr;
    const SInt16 part = LWindow::FindEventWindow(inMacEvent, &window);
    if (window != nullptr) {
        window->HandleClick(inMacEvent, part);
    }
}

void LEventDispatcher::EventMouseUp(const EventRecord&) {}

void LEventDispatcher::EventKeyDown(const EventRecord& inMacEvent) {
    LMenuBar* menuBar = LMenuBar::GetCurrentMenuBar();
    // Status is refreshed before the lookup because FindKeyCommand skips disabled items, and their
    // state may date from the last time a menu was open.
    if (menuBar != nullptr && LMenuBar::IsMenuKey(inMacEvent)) {
        // Key equivalents of enabled items first, as the menus would show them now.
        menuBar->UpdateMenus();
        // The two-argument form is the virtual one: a subclass's key rules (Shift-only keys) apply.
        long menuChoice = 0;
        if (const CommandT command = menuBar->FindKeyCommand(inMacEvent, menuChoice); command != cmd_Nothing) {
            if (LCommander* target = LCommander::GetTarget()) {
                target->ProcessCommand(command, nullptr);
            }
            // A key that matched a menu item ends here, even without a target, so it is not typed
            // as text as well.
            return;
        }
    }
    // Menu keys that matched no enabled item also arrive here as ordinary key presses.
    if (LCommander* target = LCommander::GetTarget()) {
        target->ProcessKeyPress(inMacEvent);
    }
}

void LEventDispatcher::EventUpdate(const EventRecord& inMacEvent) {
    if (LWindow* window = LWindow::FetchWindowObject(inMacEvent.message)) {
        window->UpdatePort();
    }
}

void LEventDispatcher::EventActivate(const EventRecord& inMacEvent) {
    if (LWindow* window = LWindow::FetchWindowObject(inMacEvent.message)) {
        (inMacEvent.modifiers & activeFlag) ? window->Activate() : window->Deactivate();
    }
}

void LEventDispatcher::EventOS(const EventRecord& inMacEvent) {
    // The top byte of the message tells the kind of system event; other kinds are ignored.
    if ((inMacEvent.message >> 24) == suspendResumeMessage) {
        (inMacEvent.message & resumeFlag) ? EventResume(inMacEvent) : EventSuspend(inMacEvent);
    }
}

void LEventDispatcher::EventHighLevel(const EventRecord& inMacEvent) { UEventPump::RunFrameworkCall(inMacEvent); }
