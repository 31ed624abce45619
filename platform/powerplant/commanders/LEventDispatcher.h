// Hands one event record to the part of the framework it is for: clicks to the
// window under the mouse, keys to the target, updates and activation to their
// window, suspend and resume to the hooks. Attachments on the current
// dispatcher see every event first (msg_Event) and may swallow it.
#pragma once

#include "Events.h"
#include "LAttachment.h"

class LEventDispatcher : public virtual LAttachable {
public:
    LEventDispatcher();
    ~LEventDispatcher() override;

    // Attachments first; then DispatchEvent unless one swallowed the event (what = 0).
    void ExecuteAttachmentsAndDispatch(EventRecord& ioEvent);
    virtual void DispatchEvent(const EventRecord& inMacEvent);

    static LEventDispatcher* GetCurrentEventDispatcher() { return sCurrentDispatcher; }

protected:
    virtual void EventMouseDown(const EventRecord& inMacEvent);
    virtual void EventMouseUp(const EventRecord& inMacEvent);
    virtual void EventKeyDown(const EventRecord& inMacEvent);
    virtual void EventUpdate(const EventRecord& inMacEvent);
    virtual void EventActivate(const EventRecord& inMacEvent);
    virtual void EventOS(const EventRecord& inMacEvent);
    virtual void EventSuspend(const EventRecord&) {}
    virtual void EventResume(const EventRecord&) {}
    virtual void EventHighLevel(const EventRecord& inMacEvent);

private:
    LEventDispatcher* mSavedDispatcher;
    static LEventDispatcher* sCurrentDispatcher;
};
