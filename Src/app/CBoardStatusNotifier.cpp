/*
 * Passes board status changes as short texts to a single sink, by default a line on stderr.
 * Messages and suppression both end at that sink, where an empty text means the end of a notice.
 */
#include "CBoardStatusNotifier.h"

#include <cstdio>

#include "BoardMessages.h"
#include "SnapMessages.h"

CBoardStatusNotifier::CBoardStatusNotifier(SInt32 inStatus, Sink inSink)
    : mStatus(inStatus), mSink(std::move(inSink)) {
    if (!mSink) mSink = [](const std::string& text) {
        if (!text.empty()) std::fprintf(stderr, "\nCorvane: %s\n", text.c_str());
    };
}

void CBoardStatusNotifier::ListenToMessage(MessageT inMessage, void* ioParam) {
    if (inMessage != msg_BoardStatusChanged) return;
    // The status travels in the pointer's own value; nothing is dereferenced.
    const auto status = SInt32(reinterpret_cast<intptr_t>(ioParam));
    if (status == mStatus) return;
    // Recorded even while suppressed, so a change missed then is not announced afterwards.
    mStatus = status;
    Show(status);
}

void CBoardStatusNotifier::Suppress(bool inSuppress) {
    mSuppressed = inSuppress;
    if (inSuppress) mSink(std::string());
}

std::string CBoardStatusNotifier::TextOf(SInt32 inStatus) {
    switch (inStatus) {
        case kRecordWorking: return "The board is working.";
        case kRecordBoardRemoved: return "No board is connected.";
        case kRecordNotResponding: return "The board does not respond.";
        case kRecordAsleep: return "The board is asleep.";
        default: return {};
    }
}

void CBoardStatusNotifier::Show(SInt32 inStatus) {
    if (mSuppressed) return;
    const std::string text = TextOf(inStatus);
    // An empty text would end a showing notice, so a status without text is held back.
    if (!text.empty()) mSink(text);
}
