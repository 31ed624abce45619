// The state machine that turns the bytes of a laser-tracked board, or of its
// Nimbo variant, into pen samples with a pen kind and into replies. A board
// sends one absolute position and then signed byte deltas until 0x80; the
// Nimbo board also sends seven-bit coordinate packets while its seven-bit mode
// is on. Fed one read at a time on the port's input thread; it keeps its state
// between reads and never allocates.
#pragma once

#include <atomic>

#include "LaserBoardWire.h"

class CLaserBoardParser {
public:
    enum EDialect { kLaser, kNimbo };

    // Where the decoded input goes; called on the parsing thread.
    class Sink {
    public:
        virtual ~Sink() = default;
        virtual void ColorPen_Interrupt(bool down, int penKind, int x, int y) = 0;
        virtual void Response_Interrupt(UInt16 id, const UInt8* data, int length) = 0;
    };

    enum EState : SInt32 {
        kIdle,
        kShortId,
        kShortData,
        kLongLengthLow,
        kLongLengthHigh,
        kLongIdLow,
        kLongIdHigh,
        kLongData,
        kDelta,
        kDeltaSecond,
        kCoordinateData,
        kNoticeTail,
        kStatusData,
    };

    CLaserBoardParser(Sink& sink, EDialect dialect) : mSink(sink), mDialect(dialect) {}

    // Back to idle; the seven-bit mode, position and pen kind stay.
    void Reset() { mState = kIdle; }
    void Parse(const UInt8* data, int length);

    EState GetState() const { return mState; }
    // Set by the Nimbo reset command before it writes its frame (main thread).
    void SetSevenBitMode(bool on) { mSevenBitMode.store(on, std::memory_order_release); }
    bool IsSevenBitMode() const { return mSevenBitMode.load(std::memory_order_acquire); }
    int GetPenKind() const { return mPenKind; }

private:
    void ParseByte(UInt8 b);
    void StartPacket(UInt8 b);
    void StartShortPacket(UInt8 b);
    void ShortPacketWithoutData();
    void ShortPacketComplete();
    void CoordinatePacketComplete();
    void PenDown() { mSink.ColorPen_Interrupt(true, mPenKind, mX, mY); }
    int Word(int at) const { return mBuffer[at] | (mBuffer[at + 1] << 8); }

    Sink& mSink;
    const EDialect mDialect;
    EState mState = kIdle;
    std::atomic<bool> mSevenBitMode{false};
    SInt8 mFirstDelta = 0;
    int mX = 0;
    int mY = 0;
    int mPenKind = msg_BlackPen;
    UInt8 mHeader = 0;
    UInt16 mId = 0;
    int mCount = 0;
    int mLength = 0;
    UInt8 mBuffer[LaserWire::kMaxPacket] = {};
};
