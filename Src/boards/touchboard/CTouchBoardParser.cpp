/*
 * Decodes a byte stream that mixes text replies with binary packets. ParseByte advances mState by
 * one byte at a time, so a reply or packet may be split over several reads. In the idle state a
 * byte below kPacketBit opens a reply line, while a higher one is a packet status whose low bits
 * pick the path. Finished items go to the sink at once. Pen and remote events also share the
 * global erasing flag: the eraser button sets it, and the next pen lift clears it and starts the
 * return to the remembered pen.
 */
#include "CTouchBoardParser.h"

#include "CBoardHost.h"  // gHackCorvaneInStillDownLoop
#include "Ticks.h"
#include "TouchBoardWire.h"

std::atomic<SInt32> gMerrowindRemoteIDFilter{0};
std::atomic<UInt8> gHackIsMerrowindErasing{0};

namespace {

constexpr UInt8 kRemoteEraser = 8;

// Remote button codes 8 and 16-28 and the action each stands for.
EBoardAction RemoteAction(UInt8 code) {
    switch (code) {
        case kRemoteEraser:
            return EBoardAction::LargeEraser;
        case 16:
            return EBoardAction::EraseAll;
        case 17:
            return EBoardAction::RemoteProjector;
        case 18:
            return EBoardAction::Keyboard;
        case 19:
            return EBoardAction::Dashboard;
        case 20:
            return EBoardAction::PageUp;
        case 21:
            return EBoardAction::PageDown;
        case 22:
            return EBoardAction::Annotate;
        case 23:
            return EBoardAction::Snapshot;
        case 24:
            return EBoardAction::Print;
        case 25:
            return EBoardAction::RedPen;
        case 26:
            return EBoardAction::GreenPen;
        case 27:
            return EBoardAction::BluePen;
        case 28:
            return EBoardAction::BlackPen;
        default:
            return EBoardAction::None;
    }
}

}  // namespace

bool CTouchBoardParser::RemoteEventPassesFilter(long device) {
    SInt32 filter = gMerrowindRemoteIDFilter.load(std::memory_order_relaxed);
    // With filter 2, devices 0 and 2 pass while 1 and 3 are dropped.
    return filter == 0 || device == 0 || device == filter;
}

void CTouchBoardParser::Parse(const UInt8* data, int length) {
    for (int i = 0; i < length; ++i) ParseByte(data[i]);
}

void CTouchBoardParser::Deliver(UInt16 code, int length) {
    // The sink gets a pointer into mReply, which later bytes overwrite, so the data must be used
    // or copied during the call.
    mSink.Response_Interrupt(code, mReply, length);
    mReplyLength = 0;
    mState = kIdle;
}

void CTouchBoardParser::StartPacket(UInt8 status) {
    mPacket[0] = status;
    // The low two bits give the packet type and the next two the device. Status 0x8A has type 2, a
    // remote button, and device 2.
    mDevice = UInt8((status >> 2) & 3);
    switch (status & 3) {
        case 0:
            mState = kPenXLow;
            break;
        case 2:
            mState = kRemoteButton;
            break;
        case 3:
            mState = kTouchPadFirst;
            break;
        default:
            mState = kIdle;
            break;  // a one-byte packet that carries nothing
    }
}

// A packet byte inside a reply line: the line is lost and the packet starts.
// Every packet type is honoured here, so a remote button that interrupts a
// line is not misread as the first bytes of a pen sample.
void CTouchBoardParser::AbandonReplyForPacket(UInt8 status) {
    mReplyLength = 0;
    StartPacket(status);
}

void CTouchBoardParser::ParseByte(UInt8 b) {
    using namespace TouchWire;
    switch (mState) {
        case kIdle:
            mReplyCode = 0;
            mReplyLength = 0;
            if (b == kSOH) {
                mState = kReplyStart;
            } else if (b < kPacketBit) {
                mReply[0] = b;
                mReplyLength = 1;
                mState = kReplyStart;
            } else {
                StartPacket(b);
            }
            break;

        case kReplyStart:
            // Stored untested: only the next byte shows whether this is a status code or the start
            // of a data line.
            mReply[mReplyLength++] = b;
            mState = kReplyFirst;
            break;

        case kReplyFirst:
            if (b >= kPacketBit) {
                AbandonReplyForPacket(b);
            } else if (b == kCR) {
                // For SOH, '0', CR the code is the character '0'. If a raw length was announced,
                // delivery waits for those bytes.
                mReplyCode = mReply[0];
                mReplyLength = 0;
                if (GetExpectedRawLength() > 0 && mReplyCode == '0')
                    mState = kReplyRaw;
                else
                    Deliver(mReplyCode, 0);
            } else if (b == kSOH) {
                mReplyLength = 0;
                mState = kReplyStart;
            } else {
                mState = kReplyData;
                // Handing the byte to the kReplyData case keeps the storing and the length check
                // in one place.
                ParseByte(b);
            }
            break;

        case kReplyData:
            if (b == kSOH) {
                mReplyLength = 0;
                mState = kReplyStart;
            } else if (b >= kPacketBit) {
                AbandonReplyForPacket(b);
            } else if (b == kCR) {
                // Only a one-character line carries a code; data replies are 0.
                Deliver(0, mReplyLength);
            } else if (mReplyLength < kMaxReply) {
                mReply[mReplyLength++] = b;
            } else {
                // A full buffer is delivered as it stands, and the byte that found no room is not
                // stored.
                Deliver(0, kMaxReply);
            }
            break;

        case kReplyRaw:
            // Raw bytes may have any value, so they are counted and not tested for packet or SOH
            // bytes.
            mReply[mReplyLength++] = b;
            if (mReplyLength >= kMaxReply) {
                mReplyLength = 0;
                mState = kIdle;
            } else if (mReplyLength == GetExpectedRawLength()) {
                // Cleared before delivery, so a length announced while the reply is being handled
                // is not wiped out.
                SetExpectedRawLength(0);
                Deliver(kReplySuccess, mReplyLength);
            } else if (mReplyLength == 3 && mReply[0] == kSOH && mReply[1] == '0' && mReply[2] == kCR) {
                mReplyLength = 0;  // a repeated "0" before the raw bytes
            }
            break;

        case kPenXLow:
            mPacket[1] = b;
            mState = kPenXHigh;
            break;
        case kPenXHigh:
            mPacket[2] = b;
            mState = kPenYLow;
            break;
        case kPenYLow:
            mPacket[3] = b;
            mState = kPenYHigh;
            break;
        case kPenYHigh:
            mPacket[4] = b;
            // After a pen-up sample (any status but the pen-down one) the board
            // falls silent; after a pen-down it may run on into a packet whose
            // status byte comes late.
            mState = mPacket[0] == kPenDownStatus ? kPenRunOn : kIdle;
            // Each coordinate comes as two bytes, low part first, in units of 1 and 128: bytes 5
            // and 3 give 5 + 128 * 3 = 389.
            HandleTouchData(mPacket[0], mPacket[1] + 128 * mPacket[2], mPacket[3] + 128 * mPacket[4]);
            break;
        case kPenRunOn:
            if (b >= kPacketBit) {
                mState = kIdle;
                ParseByte(b);
            } else {
                // This byte may be the low x of a packet whose status comes late, or the start of
                // a reply; the next byte decides.
                mHeld = b;
                mState = kPenRunOnHeld;
            }
            break;
        case kPenRunOnHeld:
            if (b >= kPacketBit) {
                // The late status byte takes its proper place before the held one, and the sample
                // goes on with the high x.
                mPacket[0] = b;
                mPacket[1] = mHeld;
                mState = kPenXHigh;
            } else {
                mState = kIdle;
                // No status followed, so both bytes are replayed in order from the idle state and
                // a reply beginning here keeps its first bytes.
                ParseByte(mHeld);
                ParseByte(b);
            }
            break;

        case kRemoteButton:
            mState = kIdle;
            if (RemoteEventPassesFilter(mDevice)) HandleRemoteButtonData(b);
            break;

        case kTouchPadFirst:
            mTouchPadFirst = b;
            mState = kTouchPadSecond;
            break;
        case kTouchPadSecond: {
            mState = kIdle;
            STouchPadMotion m = DecodeTouchPad(mTouchPadFirst, b);
            if (RemoteEventPassesFilter(mDevice)) mSink.TouchPad_Interrupt(m.dx, m.dy, m.firstButton, m.secondButton);
            break;
        }
    }
}

void CTouchBoardParser::HandleTouchData(UInt8 status, int x, int y) {
    mSink.Pen_Interrupt(status == TouchWire::kPenDownStatus, x, y);
    // A sample without bit 0x40 counts as the pen being lifted. The flag is cleared first, so one
    // press of the eraser starts one restore.
    if ((status & 0x40) == 0 && gHackIsMerrowindErasing.load(std::memory_order_relaxed)) {
        gHackIsMerrowindErasing.store(0, std::memory_order_relaxed);
        mSink.StartPenRestore(mRememberedRemotePen);
    }
}

void CTouchBoardParser::HandleRemoteButtonData(UInt8 code) {
    UInt32 now = TickCount();
    mSink.CancelPenRestore();
    // A repeat of the same button within 30 ticks is dropped, and mLastRemoteTicks is not moved.
    // After a press at tick 100, one at 120 is ignored but one at 130 counts. The eraser is
    // exempt, and any button, even a dropped repeat, has already cancelled a pending restore.
    if (code == mLastRemoteButton && code != kRemoteEraser && now - mLastRemoteTicks < UInt32(kRemoteRepeatTicks))
        return;
    mLastRemoteTicks = now;
    const EBoardAction action = RemoteAction(code);
    if (code == kRemoteEraser) gHackIsMerrowindErasing.store(1, std::memory_order_relaxed);
    // Done before the return below, so a pen chosen during the still-down loop is remembered
    // although no button event is sent.
    if (IsPenAction(action)) mRememberedRemotePen = action;
    if (gHackCorvaneInStillDownLoop.load(std::memory_order_relaxed) &&
        !gHackIsMerrowindErasing.load(std::memory_order_relaxed))
        return;
    // Not reached by a press held back above, so that press does not become the button that
    // repeats are compared with.
    mLastRemoteButton = code;
    if (action != EBoardAction::None) mSink.Button_Interrupt(action);
}
