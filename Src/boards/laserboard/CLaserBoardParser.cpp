/*
 * Decodes the board's stream one byte at a time and passes pen samples and replies to a sink. From
 * idle a header byte picks a short, long, coordinate or status packet, and the bytes after it fill
 * the id, length and buffer until the packet is complete. A position packet leads into a run of
 * deltas. The state lasts across calls, so a packet may be split between reads.
 */
#include "CLaserBoardParser.h"

using namespace LaserWire;

void CLaserBoardParser::Parse(const UInt8* data, int length) {
    for (int i = 0; i < length; ++i) ParseByte(data[i]);
}

void CLaserBoardParser::ParseByte(UInt8 b) {
    switch (mState) {
        case kIdle:
            StartPacket(b);
            return;
        case kShortId:
            mId = b;
            if (mLength > 0) {
                mState = kShortData;
                return;
            }
            ShortPacketWithoutData();
            return;
        case kShortData:
            mBuffer[mCount++] = b;
            if (mCount == mLength) ShortPacketComplete();
            return;
        case kLongLengthLow:
            mLength = b;
            mState = kLongLengthHigh;
            return;
        case kLongLengthHigh:
            // The length comes low byte first: 0x02 then 0x01 gives 2 + 256 = 258.
            mLength += b * 256;
            // Longer than the buffer: dropped, and the bytes that follow are read from idle.
            mState = mLength <= kMaxPacket ? kLongIdLow : kIdle;
            return;
        case kLongIdLow:
            mId = b;
            mState = kLongIdHigh;
            return;
        case kLongIdHigh:
            mId = UInt16(mId + b * 256);
            if (mLength == 0) {
                // Nothing would ever complete it: it goes at once, as a short packet without data does.
                mSink.Response_Interrupt(mId, mBuffer, 0);
                mState = kIdle;
                return;
            }
            mState = kLongData;
            return;
        case kLongData:
            mBuffer[mCount++] = b;
            if (mCount == mLength) {
                mSink.Response_Interrupt(mId, mBuffer, mCount);
                mState = kIdle;
            }
            return;
        case kDelta:
            // The end byte is accepted in either half of a pair; a first delta still waiting for
            // its partner is then discarded.
            if (b == kEndOfDeltas) {
                mState = kIdle;
                return;
            }
            mFirstDelta = SInt8(b);
            mState = kDeltaSecond;
            return;
        case kDeltaSecond:
            if (b == kEndOfDeltas) {
                mState = kIdle;
                return;
            }
            // Both deltas are signed and add to the last position: 0x05 then 0xFE moves x by 5 and
            // y by -2.
            mX += mFirstDelta;
            mY += SInt8(b);
            PenDown();
            mState = kDelta;
            return;
        case kCoordinateData:
            mBuffer[mCount++] = b;
            if (mCount == mLength) CoordinatePacketComplete();
            return;
        case kNoticeTail:
            mBuffer[mCount++] = b;
            if (mCount == kNimboNoticeLength) {
                mSink.Response_Interrupt(kNimboNotice, mBuffer, mCount);
                mState = kIdle;
            }
            return;
        case kStatusData:
            // The two bytes are counted but not kept; the packet's effect is to end seven-bit
            // mode.
            if (++mCount == 2) {
                mSevenBitMode.store(false, std::memory_order_release);
                mState = kIdle;
            }
            return;
    }
}

void CLaserBoardParser::StartPacket(UInt8 b) {
    mHeader = b;
    mCount = 0;
    if (mDialect == kLaser) {
        if ((b & kHeaderBits) == 0) return;
        if (b & kLongPacketBit) {
            mState = kLongLengthLow;
            return;
        }
        StartShortPacket(b);
        return;
    }
    // A byte below 0x80 cannot open a packet and is skipped, which lets the parser find the next
    // header after lost bytes.
    if (b < 0x80) return;
    if ((b & kNimboShortBit) || !IsSevenBitMode()) {
        StartShortPacket(b);
    } else if (b & kNimboStatusBit) {
        mState = kStatusData;
    } else {
        // The header doubles as the id so that CoordinatePacketComplete can recognise the notice.
        // A fifth byte is buffered but takes no part in the position.
        mId = b;
        mLength = (b & kNimboFiveByteBit) ? 5 : 4;
        mState = kCoordinateData;
    }
}

void CLaserBoardParser::StartShortPacket(UInt8 b) {
    mLength = b & kShortLengthMask;
    mId = 0;
    mState = kShortId;
}

void CLaserBoardParser::ShortPacketWithoutData() {
    mState = kIdle;
    if (mId == kPenUp) {
        mSink.ColorPen_Interrupt(false, mPenKind, mX, mY);
        return;
    }
    if (mDialect == kNimbo && mId == kNimboSevenBitOn) {
        mSevenBitMode.store(true, std::memory_order_release);
        return;
    }
    // Unlike switching on, switching off is also passed to the sink as a reply.
    if (mDialect == kNimbo && mId == kNimboSevenBitOff) mSevenBitMode.store(false, std::memory_order_release);
    mSink.Response_Interrupt(mId, mBuffer, 0);
}

void CLaserBoardParser::ShortPacketComplete() {
    mState = kIdle;
    // A position shorter than its fields is dropped rather than read from the
    // bytes an earlier packet left in the buffer.
    if (mId == kColouredPosition) {
        if (mCount < kColouredPositionLength) return;
        mX = Word(4);
        mY = Word(6);
        mPenKind = PenKindOfColour(mBuffer[8]);
        PenDown();
        mState = kDelta;
        return;
    }
    if (mId == kPlainPosition) {
        if (mCount < kPlainPositionLength) return;
        mX = Word(0);
        mY = Word(2);
        PenDown();
        mState = kDelta;
        return;
    }
    mSink.Response_Interrupt(mId, mBuffer, mCount);
}

void CLaserBoardParser::CoordinatePacketComplete() {
    static constexpr UInt8 kNoticeStart[4] = {0x01, '8', '0', '5'};
    // The notice arrives looking like a coordinate packet; its first four bytes give it away, and
    // the tail is appended behind the bytes already buffered.
    if (mId == kNimboNotice && mBuffer[0] == kNoticeStart[0] && mBuffer[1] == kNoticeStart[1] &&
        mBuffer[2] == kNoticeStart[2] && mBuffer[3] == kNoticeStart[3]) {
        mState = kNoticeTail;
        return;
    }
    mState = kIdle;
    // Each coordinate is two seven-bit halves, low first: 0x10 then 0x02 gives 16 + 256 = 272.
    mX = mBuffer[0] | (mBuffer[1] << 7);
    mY = mBuffer[2] | (mBuffer[3] << 7);
    mPenKind = msg_BlackPen;
    mSink.ColorPen_Interrupt((mHeader & kNimboPenDownBit) != 0, mPenKind, mX, mY);
}
