// The state machine that turns the bytes a touch board, a panel or the remote
// receiver sends into replies, pen samples, remote buttons and touch-pad
// motion. It is fed one read at a time on the port's input thread and keeps its
// state between reads; it never allocates.
#pragma once

#include <atomic>

#include "BoardActions.h"
#include "ToolboxTypes.h"

// Remote device number the application obeys; 0 accepts every remote.
extern std::atomic<SInt32> gMerrowindRemoteIDFilter;
// The remote's eraser button was pressed and the pen has not been lifted since.
extern std::atomic<UInt8> gHackIsMerrowindErasing;

class CTouchBoardParser {
public:
    static constexpr int kMaxReply = 1024;
    static constexpr SInt32 kRemoteRepeatTicks = 30;

    // Where the decoded input goes; called on the parsing thread.
    class Sink {
    public:
        virtual ~Sink() = default;
        virtual void Pen_Interrupt(bool down, int x, int y) = 0;
        virtual void Response_Interrupt(UInt16 code, UInt8* data, int length) = 0;
        virtual void Button_Interrupt(EBoardAction action) = 0;
        virtual void TouchPad_Interrupt(int dx, int dy, bool firstButton, bool secondButton) = 0;
        // Return to the remote's pen action one second after the eraser's pen
        // was lifted, unless cancelled by another remote button first.
        virtual void StartPenRestore(EBoardAction action) = 0;
        virtual void CancelPenRestore() = 0;
    };

    enum EState : SInt32 {
        kIdle = 0,
        kReplyStart = 1,
        kReplyFirst = 2,
        kReplyData = 3,
        kReplyRaw = 4,
        kPenXLow = 1000,
        kPenXHigh = 1001,
        kPenYLow = 1002,
        kPenYHigh = 1003,
        kPenRunOn = 1004,
        kPenRunOnHeld = 1005,
        kRemoteButton = 2000,
        kTouchPadFirst = 3000,
        kTouchPadSecond = 3001,
    };

    explicit CTouchBoardParser(Sink& sink) : mSink(sink) {}

    void Reset() { mState = kIdle; }
    void Parse(const UInt8* data, int length);
    EState GetState() const { return mState; }

    // A command that announced a raw reply: after its "0", this many raw bytes
    // are its data. Set from the main thread.
    void SetExpectedRawLength(int length) { mExpectedRawLength.store(length, std::memory_order_release); }
    int GetExpectedRawLength() const { return mExpectedRawLength.load(std::memory_order_acquire); }

    // The pen the remote returns to after its eraser: the black pen until a pen
    // button of the remote is pressed.
    EBoardAction GetRememberedRemotePen() const { return mRememberedRemotePen; }

    static bool RemoteEventPassesFilter(long device);

private:
    void ParseByte(UInt8 b);
    void StartPacket(UInt8 status);
    void AbandonReplyForPacket(UInt8 status);
    void Deliver(UInt16 code, int length);
    void HandleTouchData(UInt8 status, int x, int y);
    void HandleRemoteButtonData(UInt8 code);

    Sink& mSink;
    EState mState = kIdle;
    UInt8 mReplyCode = 0;
    int mReplyLength = 0;
    UInt8 mPacket[5] = {};
    UInt8 mHeld = 0;
    UInt8 mReply[kMaxReply] = {};
    std::atomic<int> mExpectedRawLength{0};
    EBoardAction mRememberedRemotePen = EBoardAction::BlackPen;
    UInt8 mDevice = 0;
    UInt8 mTouchPadFirst = 0;
    // The repeat filter of the remote's buttons.
    UInt8 mLastRemoteButton = 0;
    UInt32 mLastRemoteTicks = 0;
};
