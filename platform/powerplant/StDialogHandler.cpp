/*
 * Runs a dialog one event at a time, with the caller repeating DoDialog until it answers a message
 * it wants. Both constructors end in TakeDialog, which gives the window its own undoer and makes
 * it the target. Buttons and the close box report by setting the message field during dispatch,
 * and DoDialog returns it at the end of the pass.
 */
#include "StDialogHandler.h"

#include "EventPump.h"
#include "LApplication.h"
#include "LBroadcaster.h"
#include "LControl.h"
#include "LPeriodical.h"
#include "LUndoer.h"
#include "LWindow.h"
#include "UReanimator.h"

StDialogHandler::StDialogHandler(ResIDT inDialogResID, LCommander* inSuper) : LCommander(inSuper) {
    TakeDialog(LWindow::CreateWindow(inDialogResID, this));
    UReanimator::LinkListenerToBroadcasters(this, mDialog, inDialogResID);
}

StDialogHandler::StDialogHandler(LWindow* inDialog, LCommander* inSuper) : LCommander(inSuper) {
    if (inDialog != nullptr) inDialog->SetSuperCommander(this);
    TakeDialog(inDialog);
}

void StDialogHandler::TakeDialog(LWindow* inDialog) {
    mDialog = inDialog;
    if (mDialog == nullptr) return;
    mDialog->AddAttachment(new LUndoer);
    LCommander::SwitchTarget(mDialog);
}

StDialogHandler::~StDialogHandler() {
    LWindow* dialog = mDialog;
    // Cleared before the delete so that AllowSubRemoval no longer recognises the dialog and does
    // not refuse its removal.
    mDialog = nullptr;
    delete dialog;
}

MessageT StDialogHandler::DoDialog() {
    // Reset on each pass, so a message is answered once and not repeated by the next pass.
    mMessage = msg_Nothing;
    EventRecord event;
    if (::WaitNextEvent(everyEvent, &event, mSleepTime, nullptr)) {
        ExecuteAttachmentsAndDispatch(event);
    } else if (ExecuteAttachments(msg_Event, &event)) {
        LPeriodical::DevoteTimeToIdlers(event);
    }
    LPeriodical::DevoteTimeToRepeaters(event);
    if (LCommander::GetUpdateCommandStatus()) {
        LCommander::SetUpdateCommandStatus(false);
        if (LApplication* app = LApplication::GetApplication()) app->UpdateMenus();
    }
    return mMessage;
}

void StDialogHandler::ListenToMessage(MessageT inMessage, void*) { mMessage = inMessage; }

bool StDialogHandler::AllowSubRemoval(LCommander* inSub) {
    if (mDialog != nullptr && inSub == mDialog) {
        mDialog->Hide();
        mMessage = msg_Cancel;
        // Refusing keeps the window alive, since the handler deletes it in its own destructor.
        return false;
    }
    return LCommander::AllowSubRemoval(inSub);
}

void StDialogHandler::FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean&, UInt16&, Str255) {
    outEnabled = inCommand == cmd_About;
}

void StDialogHandler::EventMouseDown(const EventRecord& inMacEvent) {
    LWindow* window = nullptr;
    const SInt16 part = LWindow::FindWindow(inMacEvent.where, &window);
    // Modal: only the dialog and the tool windows, which stay usable beside it, take clicks.
    if (window != nullptr && (window == mDialog || window->HasAttribute(windAttr_Utility))) {
        window->HandleClick(inMacEvent, part);
    }
}
