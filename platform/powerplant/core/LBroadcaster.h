// Sends numbered messages with a pointer payload to its listeners, in the
// order they were added. Listeners may be added, removed or destroyed while a
// message is being delivered: a removed one is never called afterwards.
#pragma once

#include <type_traits>
#include <vector>

#include "FrameworkMessages.h"

class LListener;

class LBroadcaster {
public:
    LBroadcaster();
    LBroadcaster(const LBroadcaster&);  // a copy starts with no listeners
    LBroadcaster& operator=(const LBroadcaster&);
    virtual ~LBroadcaster();  // broadcasts msg_BroadcasterDied with `this`, then detaches

    void AddListener(LListener* inListener);  // a second add of the same listener is ignored
    void RemoveListener(LListener* inListener);
    bool HasListener(const LListener* inListener) const;
    SInt32 CountListeners() const;

    void StartBroadcasting() { mIsBroadcasting = true; }
    void StopBroadcasting() { mIsBroadcasting = false; }
    bool IsBroadcasting() const { return mIsBroadcasting; }

    virtual void BroadcastMessage(MessageT inMessage, void* ioParam = nullptr);

protected:
    // Calls call(listener) on each listener as BroadcastMessage delivers a message, with the same
    // guarantees: for a broadcaster whose listeners hear one change through an interface of their own.
    template <class Call>
    void ForEachListener(Call&& call) {
        using CallType = std::remove_reference_t<Call>;
        Deliver([](LListener& listener, void* context) { (*static_cast<CallType*>(context))(listener); }, &call);
    }

private:
    friend class LListener;
    void Deliver(void (*call)(LListener&, void*), void* context);
    void DetachListener(LListener* inListener);  // without telling the listener
    void Compact();

    std::vector<LListener*> mListeners;  // nullptr marks a slot emptied during a broadcast
    bool mIsBroadcasting = true;
    int mDeliveryDepth = 0;
    bool* mDestroyedFlag = nullptr;  // set by the destructor when it runs inside a delivery
};
