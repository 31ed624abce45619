// Turns the application's suspend and resume events into two operations; its
// owner hangs it on the application's event dispatcher.
#pragma once

#include "Events.h"
#include "LAttachment.h"

class CSuspendResumeAttachment : public LAttachment {
public:
    CSuspendResumeAttachment() : LAttachment(msg_Event, true) {}
    virtual void Suspend(const EventRecord& inMacEvent) = 0;
    virtual void Resume(const EventRecord& inMacEvent) = 0;

protected:
    void ExecuteSelf(MessageT inMessage, void* ioParam) override;
};
