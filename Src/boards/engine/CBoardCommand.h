// One command queued to a board: its bytes are written when it starts, and
// the replies it takes drive it to done (ok or in error) before its deadline.
// Each protocol derives its own commands. A posted command belongs to the
// board, which deletes it.
#pragma once

#include "COSQueue.h"

class CPhysicalBoard;
class CPort;

class CBoardCommand : public COSLink {
public:
    static constexpr SInt32 kDefaultTimeoutTicks = 90;

    CBoardCommand() = default;

    // Writes the command (through StartCommandSelf) and sets its deadline.
    void StartCommand(CPort* port);

    // Clears done, ok, error and the step; the next start sets a new deadline.
    virtual void Restart();
    // Every main-thread pass while the command is current.
    virtual void Idle(CPort* /*port*/) {}
    virtual void StartCommandSelf(CPort* port) = 0;
    // True when the reply belonged to this command; false hands it to the
    // driver as an unsolicited reply.
    virtual bool HandleResponse(CPhysicalBoard* board, UInt16 code, unsigned char* data, int length) = 0;
    virtual void SetTimeoutTicks(int ticks) { mTimeoutTicks = ticks; }
    virtual void ResetTimeout();
    virtual bool TimedOut();
    // The ticks until the board's passes must look at the command again: none once it is done, else
    // its deadline, since its answers come with the input handler's wake-up.
    virtual UInt32 TicksUntilWanted();

    bool IsDone() const { return mDone; }
    bool IsOK() const { return mOK; }
    bool IsError() const { return mError; }
    SInt32 GetStep() const { return mStep; }
    UInt16 GetReplyCode() const { return mReplyCode; }
    UInt32 GetDeadline() const { return mDeadline; }
    SInt32 GetTimeoutTicks() const { return mTimeoutTicks; }

protected:
    bool mDone = false;
    bool mOK = false;
    bool mError = false;
    SInt32 mStep = 0;
    UInt16 mReplyCode = 0;
    UInt32 mDeadline = 0;
    SInt32 mTimeoutTicks = kDefaultTimeoutTicks;
};
