// The byte-level vocabulary of the laser-tracked board and of its Nimbo
// variant: command and reply codes, the framing of commands, the header bits
// of the packets the boards send and the pen colours of a coloured position.
#pragma once

#include "CPenPosition.h"
#include "ToolboxTypes.h"

namespace LaserWire {

// A laser command frame: this byte, the code, then its data; no length, no checksum.
constexpr UInt8 kCommandFrame = 0xFF;

// Command codes, which are also the ids of their replies.
enum ECode : SInt32 {
    kBoardInfo = 0x80,
    kStartRecording = 0x81,
    kStopRecording = 0x82,
    kArmRecording = 0x83,
    kModel = 0x87,
    kLaserTimeout = 0x88,
    kKeepAlive = 0x89,
    kTimeoutAccepted = 0x91,
    kTimeoutAcceptedOther = 0x92,
    kStandby = 0x8C,
    kIdealHeights = 0x8D,
    kStartAlignment = 0x8E,  // an unsolicited 0x8E carries a flatness reading
    kStopAlignment = 0x8F,   // an unsolicited 0x8F carries four actual heights
    kSilent94 = 0x94,
    kBoardSound = 0x95,
    kBoardErrorSound = 0x96,
    kSilent97 = 0x97,
    kRecordingOn = 0x98,
    kRecordingOff = 0x99,
    kSilent9C = 0x9C,
    // Nimbo only.
    kNimboNotice = 0x86,
    kNimboSevenBitOn = 0xFE,
    kNimboSevenBitOff = 0xFF,
    kNimboReset = 1002,  // the "$Rst" frame, then C0 FF
    kNimboStop = 1004,   // the "$Rst" frame with 01
    kNimboStopReply = 0x04,
};

// Commands that no reply completes: done as soon as they are written.
constexpr bool CompletesWhenWritten(SInt32 code) {
    return (code >= kSilent94 && code <= kSilent97) || code == kSilent9C;
}

// Packet ids of the boards' short packets.
constexpr UInt8 kColouredPosition = 1;  // nine data bytes: x at 4, y at 6, colour at 8
constexpr UInt8 kPlainPosition = 2;     // four data bytes: x, y
constexpr UInt8 kPenUp = 3;             // no data
constexpr int kColouredPositionLength = 9;
constexpr int kPlainPositionLength = 4;

// Header bits of the bytes that start packets.
constexpr UInt8 kHeaderBits = 0xC0;     // laser: one of them starts a packet
constexpr UInt8 kLongPacketBit = 0x10;  // laser: a long packet with a 16-bit length and id
constexpr UInt8 kShortLengthMask = 0x0F;
constexpr UInt8 kEndOfDeltas = 0x80;
constexpr int kMaxPacket = 1024;
// Nimbo, in seven-bit mode.
constexpr UInt8 kNimboShortBit = 0x40;     // a short packet even in seven-bit mode
constexpr UInt8 kNimboStatusBit = 0x08;    // a two-byte status packet
constexpr UInt8 kNimboFiveByteBit = 0x10;  // a five-byte coordinate packet
constexpr UInt8 kNimboPenDownBit = 0x01;
constexpr int kNimboNoticeLength = 7;

// The pen kind of a coloured position's colour byte.
constexpr SInt32 PenKindOfColour(UInt8 colour) {
    switch (colour) {
        case 1:
            return msg_RedPen;
        case 2:
            return msg_GreenPen;
        case 3:
            return msg_BluePen;
        case 0x40:
            return msg_LargeEraser;
        case 0x41:
            return msg_SmallEraser;
        default:
            return msg_BlackPen;
    }
}

// Nimbo command frames: a header of 0xC0 with the data count, then the code.
constexpr UInt8 kNimboFrame = 0xC0;
constexpr UInt8 kNimboResetFrame[7] = {0x85, 0x04, '$', 'R', 's', 't', 0x00};
constexpr UInt8 kNimboStopFrame[7] = {0x85, 0x04, '$', 'R', 's', 't', 0x01};

}  // namespace LaserWire
