// A board on one serial port: the part of every board driver that does not
// depend on the protocol. It keeps the connection status, runs the protocol's
// commands one at a time with time-outs, and carries pen samples, button
// actions and replies from the port's input thread to the main thread through
// preallocated queues, where it hands the samples to its live-ink sink and
// broadcasts the rest. A protocol driver derives
// from it and supplies the pure operations.
//
// The *_Interrupt entries run on the input thread: they never allocate,
// broadcast or wait, and touch only the queues and the fields their rules name.
#pragma once

#include <atomic>

#include "ALiveInkSink.h"
#include "BoardActions.h"
#include "BoardMessages.h"
#include "CBoard.h"
#include "CBoardIdentifier.h"
#include "CBoardQueueElements.h"
#include "CPenPosition.h"
#include "LPeriodical.h"

class CBoardCommand;
class CPort;
class CPortDescriptor;
class CPortInputHandler;

class CPhysicalBoard : public CBoard, public LPeriodical {
public:
    static constexpr int kTouchElements = 2000;
    static constexpr int kResponseElements = 200;
    static constexpr int kActionElements = 200;
    static constexpr UInt32 kPenReleaseTicks = 30;
    static constexpr UInt32 kButtonRepeatTicks = 30;
    static constexpr UInt32 kFinalCommandTicks = 60;

    // Hands the input handler to the port, which owns it from then on.
    CPhysicalBoard(CPort* port, CPortInputHandler* handler);
    ~CPhysicalBoard() override;

    CString GetDescriptor() override;
    void SetBoardMetrics(const CBoardMetrics& metrics) override;

    void SpendTime(const EventRecord& event) override;
    // A command on its way wants a pass by its deadline, a queued one the next pass; a board at rest
    // (ready, or probing with nothing to ask) only when one of its own timers falls due. What the
    // board sends needs no pass: the input handler wakes the event loop when it has queued it.
    UInt32 TicksUntilWanted() override;
    // Opens the port and queues identification (and reset) and geometry.
    virtual bool Start(bool reset);
    virtual void Stop();
    virtual bool SupportsCalibration() { return true; }
    virtual bool SupportsCoordinates() { return true; }
    // Starts a stopped board in checking mode (a probe).
    virtual bool StartCheck();
    virtual void StopCheck();
    virtual void SwitchOutOfCheckingMode() { mChecking = false; }
    virtual void SetRawTouchCoords(bool raw) { mRawCoordinates = raw; }
    virtual EBoardStatus GetBoardStatus() { return mStatus; }
    virtual CPort* GetPort() { return mPort; }
    virtual void GetPortDescriptor(CPortDescriptor& descriptor);
    virtual CString GetPortName();
    // A command is current or queued. Any thread.
    virtual bool CommandsPending();

    // Input thread.
    virtual void Pen_Interrupt(bool down, int x, int y);
    virtual void Response_Interrupt(UInt16 code, const unsigned char* data, int length);
    virtual void PostPen_Interrupt(CPenPosition& position);
    virtual void Button_Interrupt(EBoardAction action);
    virtual void TouchPad_Interrupt(int dx, int dy, bool button1, bool button2);
    virtual void ConvertRawTouchCoord(int& x, int& y);

    virtual bool BoardIsAsleep() { return false; }
    virtual void WakeUp() {}
    virtual void GoToSleep() {}
    virtual bool BoardRequestsWakeup() { return false; }
    virtual bool BoardRequestsSleep() { return false; }
    virtual void ResetBoard() {}
    virtual void BoardSound(int sound);
    virtual void BoardErrorSound(int sound) { BoardSound(sound); }
    virtual CBoardIdentifier GetBoardIdentifier() = 0;
    virtual void BoardMessage(long message, void* param) = 0;
    virtual void SetBoardDataWithName(char* name, int yMax, int xMin, int yMin, int xMax, int physicalWidth,
                                      int physicalHeight) = 0;
    virtual void SetBoardStatus(EBoardStatus status);
    virtual bool HandleAsyncResponse(UInt16 /*code*/, unsigned char* /*data*/, int /*length*/) { return false; }
    virtual void CheckAutoPen() {}
    virtual void ClearedStall() {}
    virtual int GetTickleDelayInTicks() { return 0; }
    // The ticks until a timer of the driver's own falls due while the board is at rest (kNoDeadline
    // for none): what SpendTime and CheckAutoPen look at.
    virtual UInt32 TicksUntilOwnTimer() { return kNoDeadline; }
    virtual void TickleBoard() {}
    virtual void SendFinalCommands() {}
    virtual void AskDiscover() = 0;
    virtual void AskBoardInfo() = 0;
    virtual void AskReconnect() = 0;
    virtual bool IsBoardAction(int /*x*/, int /*y*/, int* /*action*/) { return false; }
    virtual void HandleBoardAction(int action) = 0;
    // While the board is ready: gives the sample to the live-ink sink, then
    // broadcasts it for the dialogs that listen to the board itself.
    virtual void HandleTouch(CPenPosition position);
    // Main thread; nil for none. The sink outlives its place here.
    void SetLiveInkSink(ALiveInkSink* sink) { mLiveInkSink = sink; }
    ALiveInkSink* GetLiveInkSink() const { return mLiveInkSink; }
    // The board takes ownership; nil is ignored.
    virtual void PostCommand(CBoardCommand* command);
    virtual void StartCommand(CBoardCommand* command);
    virtual bool ExecuteThisCommand(CBoardCommand* /*command*/) { return true; }
    virtual void HandleResponse(UInt16 code, unsigned char* data, int length);
    virtual void TryFinalCommandSequence();
    virtual void PollCommands();

    // Asks the listeners whether a board-button message may act now.
    bool AllowButtonMessage(long message);

    bool IsChecking() const { return mChecking; }
    bool IsHandedOver() const { return mHandedOver; }
    void SetHandedOver() { mHandedOver = true; }
    bool IsAcknowledged() const { return mAcknowledged; }
    bool MetricsKnown() const { return mMetricsKnown; }
    CBoardCommand* GetCurrentCommand() const { return mCurrentCommand.load(); }
    CBoardCommand* GetStalledCommand() const { return mStalledCommand; }
    UInt32 GetLastPenTick() const { return mLastPenTick; }
    void ClearLastPenTick() { mLastPenTick = 0; }
    SInt32 GetPenState() const { return mPenState; }
    EBoardAction GetLastHardwareButton() const { return mLastHardwareButton; }
    int CountFreeTouchElements() { return mTouchQueue.FreeList().Count(); }

protected:
    // The driver says the board answered its identification.
    void SetAcknowledged(bool acknowledged) { mAcknowledged = acknowledged; }
    void GetRawOrigin(int& x, int& y) const {
        x = mRawOriginX;
        y = mRawOriginY;
    }
    void SetRawOrigin(int x, int y) {
        mRawOriginX = x;
        mRawOriginY = y;
    }

private:
    void EndStroke(UInt32 now);
    void QueueAction(int storedAction);
    void DrainResponses();
    void DrainActions();
    void DrainTouches();
    // False when the pass ends at the current command.
    bool ServiceCurrentCommand();
    void StartNextCommand();
    void DeleteAllCommands();
    void EndStrokeInProgress();
    // Ready, or probing, with no command current or queued.
    bool IsAtRest();

    CPort* mPort;
    ALiveInkSink* mLiveInkSink = nullptr;
    EBoardStatus mStatus = kBoardStopped;
    std::atomic<UInt32> mLastPenTick{0};
    bool mButtonWatchRunning = false;
    UInt32 mButtonWatchStart = 0;
    SInt32 mLastAction = 0;
    std::atomic<UInt32> mNextTickleTick{0};
    bool mStopping = false;
    std::atomic<SInt32> mRawOriginX{0};
    std::atomic<SInt32> mRawOriginY{0};
    // Where the pen is: lifted, drawing a stroke, or pressing one of the board's buttons.
    enum EPenState : SInt32 { kPenLifted = 0, kPenDrawing = 1, kPenOnButton = 2 };
    std::atomic<SInt32> mPenState{kPenLifted};
    std::atomic<UInt32> mReleaseDeadline{0};
    CPenPosition mHeldPosition;  // input thread only
    std::atomic<bool> mRawCoordinates{false};
    bool mAcknowledged = false;
    bool mHandedOver = false;
    bool mMetricsKnown = false;
    bool mChecking = false;
    COSQueue mCommandQueue;
    COSDualQueue mResponseQueue;
    COSDualQueue mTouchQueue;
    COSDualQueue mActionQueue;
    std::atomic<CBoardCommand*> mCurrentCommand{nullptr};
    CBoardCommand* mStalledCommand = nullptr;
    Point mLastMouse{};
    std::atomic<bool> mActivity{false};
    std::atomic<EBoardAction> mLastHardwareButton{EBoardAction::None};
};
