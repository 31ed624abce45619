// Keeps the program's utility windows (the projector dashboard) clickable
// while a modal dialog is up: on the dispatcher of the dialog's loop it hands
// clicks in a utility window, and the mouse-up after them, to that window and
// swallows them, so the loop never sees or refuses them. The application
// puts it on the current dispatcher while its desktop is deactivated.
#pragma once

#include "LAttachment.h"

class CSysUtilWindowEventAttachment : public LAttachment {
public:
    CSysUtilWindowEventAttachment() : LAttachment(msg_Event, true) {}

protected:
    void ExecuteSelf(MessageT inMessage, void* ioParam) override;
};
