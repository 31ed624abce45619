// Counts one message number that a broadcaster sends.
#pragma once

#include "LListener.h"

class MessageCounter : public LListener {
public:
    explicit MessageCounter(MessageT message) : mMessage(message) {}
    void ListenToMessage(MessageT message, void*) override {
        if (message == mMessage) ++mCount;
    }
    MessageT mMessage;
    int mCount = 0;
};
