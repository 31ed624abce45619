// Receives the messages of the broadcasters it was added to. Its destructor
// detaches it from every one of them.
#pragma once

#include <vector>

#include "FrameworkMessages.h"

class LBroadcaster;

class LListener {
public:
    LListener();
    LListener(const LListener&);  // a copy listens to nothing
    LListener& operator=(const LListener&);
    virtual ~LListener();

    virtual void ListenToMessage(MessageT inMessage, void* ioParam) = 0;

    void StartListening() { mIsListening = true; }
    void StopListening() { mIsListening = false; }
    bool IsListening() const { return mIsListening; }
    bool HasBroadcaster(const LBroadcaster* inBroadcaster) const;

private:
    friend class LBroadcaster;
    void AddBroadcaster(LBroadcaster* inBroadcaster);
    void RemoveBroadcaster(LBroadcaster* inBroadcaster);

    std::vector<LBroadcaster*> mBroadcasters;
    bool mIsListening = true;
};
