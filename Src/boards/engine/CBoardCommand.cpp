#include "CBoardCommand.h"

#include "CPort.h"
#include "Ticks.h"

void CBoardCommand::StartCommand(CPort* port) {
    if (port) port->StartCommand();
    StartCommandSelf(port);
    ResetTimeout();
}

void CBoardCommand::Restart() {
    mDone = false;
    mOK = false;
    mError = false;
    mStep = 0;
}

void CBoardCommand::ResetTimeout() { mDeadline = TickCount() + UInt32(mTimeoutTicks); }

// Compared as a signed difference, so the deadline holds across the tick
// counter's wrap.
bool CBoardCommand::TimedOut() { return SInt32(TickCount() - mDeadline) >= 0; }

UInt32 CBoardCommand::TicksUntilWanted() {
    if (mDone) return 0;
    const SInt32 left = SInt32(mDeadline - TickCount());
    return left > 0 ? UInt32(left) : 0;
}
