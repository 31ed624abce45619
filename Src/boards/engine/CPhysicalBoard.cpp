/*
 * Runs a board over its port on two threads. On the input thread the interrupt methods put pen
 * samples, replies and button presses into elements taken from free lists; on the main thread
 * SpendTime drains them through PollCommands, which then services the current command and starts
 * the next one. A reply is offered to the current command first and to HandleAsyncResponse after
 * it. A command that times out is set aside as stalled while AskReconnect tries the board again,
 * and it restarts once a later command is done. Stop ends the port before it empties the queues.
 */
#include "CPhysicalBoard.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#include "BoardActions.h"
#include "CBoardCommand.h"
#include "CBoardHost.h"
#include "CPort.h"
#include "CPortDescriptor.h"
#include "Ticks.h"
#include "WhiteboardTrace.h"

namespace {

template <class Element>
void Preallocate(COSDualQueue& queue, int count) {
    for (int i = 0; i < count; ++i) queue.FreeList().Enqueue(new Element);
}

}  // namespace

CPhysicalBoard::CPhysicalBoard(CPort* port, CPortInputHandler* handler) : mPort(port) {
    mMetrics.InitializeSelf();
    mHeldPosition.mPenKind = msg_BlackPen;
    mNextTickleTick = TickCount();
    // The free lists are filled before the port gets the handler, because input may arrive from
    // then on and is dropped when it finds no free element.
    Preallocate<CTouchElement>(mTouchQueue, kTouchElements);
    Preallocate<CResponseElement>(mResponseQueue, kResponseElements);
    Preallocate<CBoardActionElement>(mActionQueue, kActionElements);
    mPort->SetInputHandler(handler);
}

CPhysicalBoard::~CPhysicalBoard() {
    StopRepeating();
    // The handler is detached before the queues are emptied, since the input thread still puts
    // elements into them until then.
    mPort->SetInputHandler(nullptr);
    DeleteAllCommands();
    mTouchQueue.DeleteElements();
    mResponseQueue.DeleteElements();
    mActionQueue.DeleteElements();
}

CString CPhysicalBoard::GetDescriptor() { return mPort->GetPortName(); }

void CPhysicalBoard::SetBoardMetrics(const CBoardMetrics& metrics) {
    CBoard::SetBoardMetrics(metrics);
    // From here on a command that ends well can make the board ready, and Stop may send the final
    // commands. Start clears the flag again.
    mMetricsKnown = true;
}

CString CPhysicalBoard::GetPortName() { return mPort->GetPortName(); }

void CPhysicalBoard::GetPortDescriptor(CPortDescriptor& descriptor) { descriptor.CopyPort(mPort); }

bool CPhysicalBoard::CommandsPending() { return mCurrentCommand.load() != nullptr || !mCommandQueue.IsEmpty(); }

// ---- Starting and stopping (main thread) ----

bool CPhysicalBoard::Start(bool reset) {
    WhiteboardTrace("<CPhysicalboard>start");
    if (mPort->OpenStatus() == kPortClosedInUse) {
        WhiteboardTrace("<CPhysicalboard>start..estatusportinuse");
        SetBoardStatus(kBoardPortInUse);
        return false;
    }
    WhiteboardTrace("<CPhysicalboard>start..check");
    if (mStatus == kBoardStopped) {
        SetBoardStatus(kBoardSearching);
        WhiteboardTrace("<CPhysicalboard>start..estatus idle");
        if (!mPort->Start()) {
            SetBoardStatus(kBoardPortLost);
            return false;
        }
        // Commands run in the order they are queued: identification, then the optional reset, then
        // geometry.
        AskDiscover();
        if (reset) ResetBoard();
        AskBoardInfo();
        StartRepeating();
        mNextTickleTick = TickCount() + UInt32(GetTickleDelayInTicks());
        mAcknowledged = false;
        mMetricsKnown = false;
    } else if (mHandedOver) {
        // A handed-over board that is not stopped only has its port and its periodical passes
        // started again; nothing is queued, and status, acknowledgement and metrics stay as they
        // are.
        if (!mPort->Start()) {
            SetBoardStatus(kBoardPortLost);
            return false;
        }
        StartRepeating();
    }
    mChecking = false;
    return true;
}

bool CPhysicalBoard::StartCheck() {
    if (mStatus != kBoardStopped) return false;
    const bool started = Start(false);
    // Set after Start, which clears the flag when it succeeds. It is set on failure too, so that
    // StopCheck can still bring the status back to stopped.
    mChecking = true;
    return started;
}

void CPhysicalBoard::StopCheck() {
    if (mChecking) Stop();
}

void CPhysicalBoard::Stop() {
    if (mStopping) return;
    // The broadcast and the final command sequence below can lead back into Stop, for instance
    // when a check times out; the flag turns such a nested call into a no-op. Clear resets it on
    // whatever path the method is left.
    mStopping = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{mStopping};
    if (mChecking) BroadcastMessage(msg_BoardCheckStopped, this);
    if (mMetricsKnown && mStatus == kBoardReady) TryFinalCommandSequence();
    StopRepeating();
    mPort->Stop();
    DeleteAllCommands();
    // This comes before the pending elements are released: leaving the ready status drains the
    // touch queue and closes an open stroke, which would otherwise be thrown away with the rest.
    SetBoardStatus(kBoardStopped);
    mResponseQueue.ReleaseAllPending();
    mTouchQueue.ReleaseAllPending();
    mActionQueue.ReleaseAllPending();
    mChecking = false;
}

// A board lost or reset with the pen down would leave its stroke open, and the first stroke after it comes
// back would be joined to it: the samples already read and a pen-up end it while the board still counts as ready.
void CPhysicalBoard::EndStrokeInProgress() {
    DrainTouches();
    if (mPenState == kPenDrawing) {
        EndStroke(TickCount());
        DrainTouches();
    }
    mPenState = kPenLifted;
    mReleaseDeadline = 0;
}

void CPhysicalBoard::DeleteAllCommands() {
    delete mCurrentCommand.exchange(nullptr);
    delete mStalledCommand;
    mStalledCommand = nullptr;
    mCommandQueue.DeleteElements();
}

void CPhysicalBoard::TryFinalCommandSequence() {
    // The 60 ticks equal 1000 ms by the conversion below, so Stop can hold the main thread for
    // about a second.
    const UInt32 deadline = TickCount() + kFinalCommandTicks;
    if (mPort->RunStatus() != kPortRunning || mStalledCommand) return;
    // The tick deadline is the rule; the wall-clock bound only keeps a
    // stopped clock from holding the main thread here for ever.
    const auto wallDeadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kFinalCommandTicks * 1000 / 60);
    SendFinalCommands();
    while (CommandsPending()) {
        mPort->Idle();
        PollCommands();
        // The signed difference stays right when the tick counter wraps. A stalled command ends
        // the wait too, because the board has then let a time-out pass.
        if (SInt32(TickCount() - deadline) > 0 || mPort->RunStatus() != kPortRunning || mStalledCommand) break;
        if (std::chrono::steady_clock::now() > wallDeadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void CPhysicalBoard::SetBoardStatus(EBoardStatus status) {
    // A board that has acknowledged since Start went silent; one that has not is reported as never
    // having answered.
    if (status == kBoardNotResponding && !mAcknowledged) status = kBoardNeverAnswered;
    // The stroke must be ended before SetReady, because HandleTouch drops samples once the board
    // is no longer ready.
    if (mStatus == kBoardReady && status != kBoardReady) EndStrokeInProgress();
    SetReady(status == kBoardReady);  // listeners still read the old status
    mStatus = status;
}

// ---- Input thread ----

void CPhysicalBoard::Pen_Interrupt(bool down, int x, int y) {
    const UInt32 now = TickCount();
    mLastPenTick = now;
    mActivity = true;
    int action = 0;
    // The button test takes the coordinates as the board sent them, so it must come before
    // ConvertRawTouchCoord changes x and y.
    const bool onButton = !mRawCoordinates && IsBoardAction(x, y, &action);
    ConvertRawTouchCoord(x, y);
    CPenPosition sample;
    sample.mX = x;
    sample.mY = y;
    sample.mTicks = now;
    sample.mPenDown = down;
    sample.mPenKind = GetColor();

    const UInt32 deadline = mReleaseDeadline;
    // A pen that was drawing and lifts on the button strip gets its pen-up at the last held
    // position, since the strip sample itself is not posted.
    if (mPenState == kPenDrawing && onButton && !down) {
        EndStroke(now);
    } else if (deadline != 0 && SInt32(deadline - now) < 0) {
        // No sample came for more than kPenReleaseTicks, so the pen-up was missed and is supplied
        // now, before the new sample is handled. With the last pen-down at tick 100 the deadline
        // is 130: a sample at 130 continues the stroke, one at 131 begins a new one.
        if (mPenState == kPenDrawing)
            EndStroke(now);
        else
            mPenState = kPenLifted;
    }

    if (onButton) {
        if (!down) {
            mReleaseDeadline = 0;
            mPenState = kPenLifted;
            return;
        }
        // Only a pen that was lifted presses a button, so a stroke running onto the strip triggers
        // nothing and a held pen triggers once. Action 0 leaves the state lifted, which lets a pen
        // slide from a gap onto a key and press it.
        if (action != 0 && mPenState == kPenLifted) {
            mPenState = kPenOnButton;
            QueueAction(action);
        }
        mReleaseDeadline = now + kPenReleaseTicks;
        mHeldPosition = sample;
        return;
    }

    // A pen that pressed a button and slides off the strip draws nothing until it has been lifted.
    if (mPenState != kPenOnButton) {
        mPenState = kPenDrawing;
        PostPen_Interrupt(sample);
    }
    if (!down) {
        mReleaseDeadline = 0;
        mPenState = kPenLifted;
    } else {
        mReleaseDeadline = now + kPenReleaseTicks;
        mHeldPosition = sample;
    }
}

void CPhysicalBoard::EndStroke(UInt32 now) {
    mHeldPosition.mPenDown = false;
    mHeldPosition.mTicks = now;
    PostPen_Interrupt(mHeldPosition);
    mPenState = kPenLifted;
}

void CPhysicalBoard::PostPen_Interrupt(CPenPosition& position) {
    // Pen traffic shows that the board is alive, so the next tickle is put off by a full delay.
    mNextTickleTick = TickCount() + UInt32(GetTickleDelayInTicks());
    // Samples pass while a command is answered too: the parser tells a packet from a reply line by its status
    // byte, and a stroke begun right after a strip button must arrive whole.
    if (GetBoardHost().Pen_Interrupt(position)) return;
    auto* element = mTouchQueue.FreeList().DequeueAs<CTouchElement>();
    if (!element) return;  // all 2000 pending: the sample is lost
    element->mPosition = position;
    mTouchQueue.Enqueue(element);
}

void CPhysicalBoard::QueueAction(int storedAction) {
    auto* element = mActionQueue.FreeList().DequeueAs<CBoardActionElement>();
    if (!element) return;
    // Strip actions keep their positive sign, which lets DrainActions tell them from the hardware
    // buttons.
    element->mAction = storedAction;
    mActionQueue.Enqueue(element);
}

void CPhysicalBoard::Button_Interrupt(EBoardAction action) {
    auto* element = mActionQueue.FreeList().DequeueAs<CBoardActionElement>();
    if (!element) return;
    mLastHardwareButton = action;
    element->mAction = -int(action);  // the sign marks hardware and remote buttons
    mActionQueue.Enqueue(element);
}

void CPhysicalBoard::Response_Interrupt(UInt16 code, const unsigned char* data, int length) {
    // With no free element the reply is dropped, and a command waiting for it runs into its
    // time-out.
    auto* element = mResponseQueue.FreeList().DequeueAs<CResponseElement>();
    if (!element) return;
    if (length < 0 || !data) length = 0;
    if (length > kMaxResponseBuffer) length = kMaxResponseBuffer;
    element->mCode = code;
    element->mLength = length;
    if (length > 0) std::memcpy(element->mData, data, size_t(length));
    mResponseQueue.Enqueue(element);
}

void CPhysicalBoard::TouchPad_Interrupt(int dx, int dy, bool button1, bool button2) {
    GetBoardHost().TouchPad_Interrupt(dx, dy, button1, button2);
}

void CPhysicalBoard::ConvertRawTouchCoord(int& x, int& y) {
    if (mRawCoordinates) return;
    // Moves the origin of the board's own coordinates to the offset: with raw origin 100 and
    // offset 5, a raw x of 350 becomes 255.
    x = x - mRawOriginX + mOffsetX;
    y = y - mRawOriginY + mOffsetY;
}

// ---- Main-thread passes ----

void CPhysicalBoard::SpendTime(const EventRecord& event) {
    CheckAutoPen();
    if (BoardIsAsleep()) {
        const bool moved = !(event.where == mLastMouse);
        CBoardHost& host = GetBoardHost();
        // A moved mouse wakes the board only while this program is in front or the projector is
        // on; a request from the board itself needs neither.
        if ((moved && (host.IsFrontProcess() || host.ProjectorIsOn())) || BoardRequestsWakeup()) WakeUp();
    } else if (BoardRequestsSleep()) {
        GoToSleep();
    }
    mLastMouse = event.where;

    // A port taken by another program or lost to a failed write stops the board.
    const EPortRunStatus run = mPort->RunStatus();
    if (run == kPortTaken || run == kPortWriteFailed) {
        // Stop leaves the status at stopped, so the reason must be set after it.
        Stop();
        SetBoardStatus(run == kPortTaken ? kBoardPortInUse : kBoardPortLost);
        return;
    }
    if (mActivity.exchange(false)) GetBoardHost().ReportUserActivity();
    // The input handler reads the port on its own thread; the pass reads it as well only while a
    // command waits for its answer, so that the answer is taken in this very pass.
    if (!IsAtRest()) mPort->Idle();
    PollCommands();
    // What the commands wrote in this pass (a last word of a finished one) leaves now.
    mPort->SendPendingOutput();
    // Nothing here moves the tickle time on. A tickle that posts a command is held back from
    // repeating by CommandsPending, and the accepted reply then sets the next time.
    if (GetTickleDelayInTicks() > 0 && !CommandsPending() && SInt32(TickCount() - mNextTickleTick) >= 0) TickleBoard();
}

bool CPhysicalBoard::IsAtRest() { return (mStatus == kBoardReady || mChecking) && !CommandsPending(); }

UInt32 CPhysicalBoard::TicksUntilWanted() {
    if (CBoardCommand* current = mCurrentCommand.load()) return current->TicksUntilWanted();
    if (!IsAtRest()) return 0;
    UInt32 wanted = TicksUntilOwnTimer();
    if (GetTickleDelayInTicks() > 0) {
        const SInt32 untilTickle = SInt32(mNextTickleTick.load() - TickCount());
        // An overdue tickle gives 0; cast directly, its negative difference would become a huge
        // wait.
        wanted = std::min<UInt32>(wanted, untilTickle > 0 ? UInt32(untilTickle) : 0);
    }
    return wanted;
}

void CPhysicalBoard::PollCommands() {
    // Replies are drained before the current command is serviced, so that an answer already queued
    // completes it before its time-out is looked at.
    DrainResponses();
    DrainActions();
    DrainTouches();
    if (!ServiceCurrentCommand()) return;
    StartNextCommand();
}

void CPhysicalBoard::DrainResponses() {
    while (auto* element = mResponseQueue.DequeueAs<CResponseElement>()) {
        HandleResponse(element->mCode, element->mData, element->mLength);
        mResponseQueue.FreeList().Enqueue(element);
    }
}

void CPhysicalBoard::DrainActions() {
    while (auto* element = mActionQueue.DequeueAs<CBoardActionElement>()) {
        const SInt32 action = element->mAction;
        mActionQueue.FreeList().Enqueue(element);
        const UInt32 now = TickCount();
        // The same action within 30 ticks of the last one carried out is taken as a repeat. The
        // sign is part of the comparison, so a strip key and a hardware button with the same
        // number are not repeats of each other.
        if (mButtonWatchRunning && now - mButtonWatchStart < kButtonRepeatTicks && action == mLastAction) continue;
        mLastAction = action;
        CBoardHost& host = GetBoardHost();
        // Disabled board buttons block only strip actions; negative ones, from hardware and remote
        // buttons, go on.
        if (!host.BoardButtonsEnabled() && action >= 0) {
            BroadcastMessage(msg_BoardButtonBlocked);
            continue;
        }
        // Presses made just before or just after the buttons were enabled again are dropped for 30
        // ticks.
        if (now - host.BoardButtonsEnabledTick() < kButtonRepeatTicks) continue;
        HandleBoardAction(std::abs(action));
        mButtonWatchRunning = true;
        mButtonWatchStart = TickCount();
    }
}

void CPhysicalBoard::DrainTouches() {
    while (auto* element = mTouchQueue.DequeueAs<CTouchElement>()) {
        const CPenPosition position = element->mPosition;
        mTouchQueue.FreeList().Enqueue(element);
        HandleTouch(position);
    }
}

void CPhysicalBoard::HandleTouch(CPenPosition position) {
    if (!Ready()) return;
    if (mLiveInkSink != nullptr) mLiveInkSink->TakePenSample(position);
    BroadcastMessage(msg_PenPosition, &position);
}

bool CPhysicalBoard::ServiceCurrentCommand() {
    CBoardCommand* current = mCurrentCommand;
    if (!current) return true;
    current->Idle(mPort);
    if (current->IsDone()) {
        delete mCurrentCommand.exchange(nullptr);
        // A finished command shows that the board answers again, so the command that had timed out
        // starts over ahead of the queue.
        if (CBoardCommand* stalled = std::exchange(mStalledCommand, nullptr)) {
            stalled->Restart();
            StartCommand(stalled);
            ClearedStall();
            BroadcastMessage(msg_PhysicalBoardStatus, StatusPayload(BoardIsAsleep() ? kRecordAsleep : kRecordWorking));
        }
    } else if (current->TimedOut()) {
        if (mChecking) {
            BroadcastMessage(msg_BoardCheckTimedOut, this);
            StopCheck();
            // Stopping the check deletes the current command along with the others, so the pass
            // must end here without touching it.
            return false;
        }
        SetBoardStatus(kBoardNotResponding);
        BroadcastMessage(msg_PhysicalBoardStatus, StatusPayload(kRecordNotResponding));
        // Cleared before AskReconnect, which may start a command and so fill the same field.
        mCurrentCommand = nullptr;
        // Only the first command to time out is kept for a restart. When the reconnecting command
        // times out as well, it is deleted and AskReconnect is called once more.
        if (mStalledCommand)
            delete current;
        else
            mStalledCommand = current;
        AskReconnect();
    }
    // True only when the slot is free. A restarted or reconnecting command fills it, and the queue
    // then waits for a later pass.
    return mCurrentCommand.load() == nullptr;
}

void CPhysicalBoard::StartNextCommand() {
    if (mCommandQueue.IsEmpty()) return;
    // While this is the last hardware button reported, a pass discards one queued command instead
    // of starting it.
    if (mLastHardwareButton == EBoardAction::LargeEraser) {
        if (COSLink* link = mCommandQueue.DequeueHead()) delete link->GetOwner();
        return;
    }
    if (gHackCorvaneInStillDownLoop.load()) return;
    StartCommand(mCommandQueue.DequeueAs<CBoardCommand>());
}

void CPhysicalBoard::PostCommand(CBoardCommand* command) {
    if (command) mCommandQueue.Enqueue(command);
}

void CPhysicalBoard::StartCommand(CBoardCommand* command) {
    mCurrentCommand = command;
    if (!command) return;
    // The driver may refuse a command at this point. A refused command is deleted and the slot
    // freed, so the next pass goes on with the queue.
    if (!ExecuteThisCommand(command)) {
        mCurrentCommand = nullptr;
        delete command;
        return;
    }
    command->StartCommand(mPort);
    mPort->Idle();
}

void CPhysicalBoard::HandleResponse(UInt16 code, unsigned char* data, int length) {
    CBoardCommand* current = mCurrentCommand;
    bool taken = false;
    // A command that is done but not yet deleted gets no further replies; those read in the same
    // drain go to HandleAsyncResponse.
    if (current && !current->IsDone()) {
        taken = current->HandleResponse(this, code, data, length);
        // This also brings a board back from not responding: the reconnecting command ends well,
        // and the metrics are still known from before.
        if (current->IsDone() && current->IsOK() && mMetricsKnown && mStatus != kBoardWirelessDown)
            SetBoardStatus(kBoardReady);
    }
    // A reply that nobody takes does not count as a sign of life and leaves the tickle time alone.
    if (!taken && !HandleAsyncResponse(code, data, length)) return;
    mNextTickleTick = TickCount() + UInt32(GetTickleDelayInTicks());
}

bool CPhysicalBoard::AllowButtonMessage(long message) {
    if (message == 0) return false;
    // Listeners get the address of this copy and refuse the message by setting it to 0; untouched,
    // it counts as allowed.
    SInt32 copy = SInt32(message);
    BroadcastMessage(msg_AllowButtonMessage, &copy);
    return copy != 0;
}

void CPhysicalBoard::BoardSound(int) { GetBoardHost().SysBeep(5); }
