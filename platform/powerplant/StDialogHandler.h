// The modal dialog loop, run by the caller on its own stack: the handler
// owns the dialog window, is its super commander and listens to its
// buttons. Each DoDialog is one pass: it waits at most the sleep time for
// an event, dispatches it (clicks reach only the dialog and tool windows)
// or gives idle time, lets the repeaters run, and answers the message that
// ended the pass, 0 for none. While it runs, menu commands are disabled.
#pragma once

#include "LCommander.h"
#include "LEventDispatcher.h"
#include "LListener.h"

class LWindow;

class StDialogHandler : public LCommander, public LListener, public LEventDispatcher {
public:
    // The window of view resource inDialogResID, its 'RidL' buttons heard by the handler.
    StDialogHandler(ResIDT inDialogResID, LCommander* inSuper);
    // A dialog already made (under any commander): the handler takes it over.
    StDialogHandler(LWindow* inDialog, LCommander* inSuper);
    ~StDialogHandler() override;  // deletes the dialog

    virtual MessageT DoDialog();
    LWindow* GetDialog() const { return mDialog; }
    void SetSleepTime(UInt32 inTicks) { mSleepTime = inTicks; }
    UInt32 GetSleepTime() const { return mSleepTime; }

    void ListenToMessage(MessageT inMessage, void* ioParam) override;
    // The dialog's close box: the dialog hides and the pass ends with msg_Cancel.
    bool AllowSubRemoval(LCommander* inSub) override;
    void FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                           Str255 outName) override;

protected:
    void EventMouseDown(const EventRecord& inMacEvent) override;
    void SetMessage(MessageT inMessage) { mMessage = inMessage; }

private:
    void TakeDialog(LWindow* inDialog);

    LWindow* mDialog = nullptr;
    MessageT mMessage = msg_Nothing;
    UInt32 mSleepTime = 6;
};
