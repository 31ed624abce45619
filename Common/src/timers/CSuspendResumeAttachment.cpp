/*
 * Picks suspend and resume events out of the event stream by the message's high byte, then lets
 * resumeFlag choose the operation.
 */
#include "CSuspendResumeAttachment.h"

void CSuspendResumeAttachment::ExecuteSelf(MessageT, void* ioParam) {
    const auto& event = *static_cast<const EventRecord*>(ioParam);
    if (event.what != osEvt || (event.message >> 24) != suspendResumeMessage) {
        return;
    }
    if (event.message & resumeFlag) {
        Resume(event);
    } else {
        Suspend(event);
    }
}
