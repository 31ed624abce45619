#include "CPortInputHandler.h"

#include "CPort.h"
#include "MainThreadCall.h"

CPortInputHandler::CPortInputHandler(CPort* port, bool timerMode)
    : mTimerMode(timerMode), mPort(port), mTimer([this] { TimerTask(); }, ::TimerTask::Urgency::kPrompt) {}

// A subclass's parser is gone by now, so the passes must already be stopped:
// the port stops its handler before deleting it. This only guards the thread.
CPortInputHandler::~CPortInputHandler() { mTimer.Stop(); }

void CPortInputHandler::Start() {
    Stop();
    StartSelf();
    mStarted.store(true, std::memory_order_release);
    if (mTimerMode)
        StartTimerTask();
    else
        StartRepeating();
}

void CPortInputHandler::Stop() {
    if (!IsStarted()) return;
    const bool wasHeld = mLock.TestAndSet();
    mStarted.store(false, std::memory_order_release);
    if (mTimerMode)
        StopTimerTask();
    else
        StopRepeating();
    StopSelf();
    if (!wasHeld) mLock.TestAndClear();
}

void CPortInputHandler::TimerTask() {
    if (mLock.TestAndSet()) return;
    struct Release {
        TaskLock& lock;
        ~Release() { lock.TestAndClear(); }
    } release{mLock};
    if (!IsStarted()) return;
    unsigned long count = kBufferSize;
    mPort->Read_Interrupt(mBuffer, &count);
    if (count == 0) return;
    if (count > unsigned(kBufferSize)) count = kBufferSize;
    ParseData(mBuffer, int(count));
    // What the parser queued is waiting for the main thread.
    if (mTimer.IsTaskThread()) WakeMainThread();
}

void CPortInputHandler::SpendTime(const EventRecord&) { TimerTask(); }

// A port that can say when bytes arrive has them read at once and no passes while nothing comes;
// the period paces the passes of one that cannot.
void CPortInputHandler::StartTimerTask() { mTimer.Start(kPeriodMs, mPort->InputDescriptor()); }

void CPortInputHandler::StopTimerTask() { mTimer.Stop(); }
