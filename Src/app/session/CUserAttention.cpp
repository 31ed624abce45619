#include "CUserAttention.h"

#include "ResourceStore.h"
#include "StringListIDs.h"
#include "Ticks.h"
#include "UFrontProcess.h"

namespace {

AAttentionSink* gSink = nullptr;

constexpr SInt16 kAttentionText = 5;

}  // namespace

namespace CUserAttention {

AAttentionSink* SetSink(AAttentionSink* sink) {
    AAttentionSink* previous = gSink;
    gSink = sink;
    return previous;
}

bool IsFrontApp() { return UFrontProcess::IsFront(); }

EventRecord MakeResumeEvent() {
    EventRecord event;
    event.what = osEvt;
    event.message = (suspendResumeMessage << 24) | resumeFlag;
    event.when = TickCount();
    return event;
}

void ForceUserInteraction(const std::function<void(const EventRecord&)>& inResume) {
    const bool wasFront = IsFrontApp();
    if (gSink != nullptr) gSink->RequestAttention(ResourceStore::GetIndString(STRx_CorvaneTexts, kAttentionText));
    // Window managers may refuse to raise us, and waiting for them could hang: go on at once.
    if (!wasFront && inResume) inResume(MakeResumeEvent());
}

}  // namespace CUserAttention
