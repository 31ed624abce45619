// Tells the user when the board's status changes (working, removed, not
// responding, asleep), once the start-up has settled. It starts from the
// application's status and follows msg_BoardStatusChanged; while suppressed
// (the projector switching) nothing is shown and a showing notice ends.
#pragma once

#include <functional>
#include <string>

#include "LListener.h"

class CBoardStatusNotifier : public LListener {
public:
    using Sink = std::function<void(const std::string& inText)>;  // an empty text ends the notice

    explicit CBoardStatusNotifier(SInt32 inStatus, Sink inSink = {});
    void ListenToMessage(MessageT inMessage, void* ioParam) override;
    void Suppress(bool inSuppress);
    bool IsSuppressed() const { return mSuppressed; }
    SInt32 GetStatus() const { return mStatus; }
    // The notice of a status; empty for one that needs none.
    static std::string TextOf(SInt32 inStatus);

private:
    void Show(SInt32 inStatus);

    SInt32 mStatus;
    bool mSuppressed = false;
    Sink mSink;
};
