/*
 * Drives the Nimbo board by queuing commands and framing them on its port. Board methods post
 * codes, StartCommandSelf turns each into bytes, IsReply decides which answer belongs to it, and
 * Idle resends or moves on when time runs out. Settings are sent between a seven-bit-off and a
 * seven-bit-on command, and recording starts with seven-bit mode on and stops with it off.
 */
#include "CNimboBoard.h"

#include "BoardKinds.h"
#include "BoardMessages.h"
#include "BoardSettings.h"
#include "CBoardHost.h"
#include "CPort.h"
#include "LaserBoardWire.h"

using namespace LaserWire;

// ---- Commands ----

void CNimboBoardCommand::WriteFrame(CPort* port, int code) {
    port->Write(UInt8(kNimboFrame));
    port->Write(UInt8(code & 0xFF));
}

// Reset and stop have fixed frames and leave early, still waiting for their replies. Other codes
// send a header with the data count in its low bits, then the code and the data: two data bytes
// give the header 0xC2.
void CNimboBoardCommand::StartCommandSelf(CPort* port) {
    if (mCode == kNimboReset) {
        // The board answers the reset in seven-bit packets.
        if (auto* handler = dynamic_cast<CLaserBoardInputHandler*>(port->GetInputHandler())) {
            // The parser is switched and cleared before the frame goes out, so the answer is not
            // read in the old mode.
            handler->Parser().SetSevenBitMode(true);
            handler->Parser().Reset();
        }
        port->Write(kNimboResetFrame, sizeof kNimboResetFrame);
        SetTimeoutTicks(kResetFirstTicks);
        return;
    }
    if (mCode == kNimboStop) {
        port->Write(kNimboStopFrame, sizeof kNimboStopFrame);
        return;
    }
    port->Write(UInt8(kNimboFrame | (mData.size() & 0xFF)));
    port->Write(UInt8(mCode & 0xFF));
    for (UInt8 b : mData) port->Write(b);
    if (mCode == kKeepAlive) SetTimeoutTicks(kKeepAliveTicks);
    // These codes finish as soon as they are written, without waiting for a reply.
    if (mCode == kStopAlignment || mCode == kNimboSevenBitOn || CompletesWhenWritten(mCode)) Finish();
}

// mStep counts the resends of a keep-alive but marks the phase of a reset. A keep-alive goes out
// at the start and again after 120 and 240 ticks; with mStep at 2, nothing more is sent here.
void CNimboBoardCommand::Idle(CPort* port) {
    if (mDone || !TimedOut()) return;
    if (mCode == kKeepAlive && mStep < kKeepAliveResends) {
        WriteFrame(port, kKeepAlive);
        ++mStep;
        ResetTimeout();
    } else if (mCode == kNimboReset && mStep == 0) {
        WriteFrame(port, kNimboSevenBitOff);
        mStep = 1;
        SetTimeoutTicks(kResetSecondTicks);
        ResetTimeout();
    }
}

bool CNimboBoardCommand::IsReply(UInt16 id) const {
    switch (mCode) {
        case kNimboReset:
            // The 0xFF reply counts only after Idle has sent the second frame; at step 0 it does
            // not complete the reset.
            return id == kNimboSevenBitOff && mStep == 1;
        case kNimboStop:
            return id == kNimboStopReply;
        case kLaserTimeout:
            return id == kTimeoutAccepted || id == kLaserTimeout;
        default:
            return id == mCode;
    }
}

// The 0x8C reply completes the command without putting the board to standby.
void CNimboBoardCommand::HandOver(CPhysicalBoard* board, unsigned char* data, int length) {
    if (mCode != kStandby) CLaserBoardCommand::HandOver(board, data, length);
}

// ---- Board ----

CNimboBoard::CNimboBoard(CPort* port)
    : CLaserBoard(port, new CLaserBoardInputHandler(port, CLaserBoardParser::kNimbo)) {}

CLaserBoardCommand* CNimboBoard::CreateLaserCommand(int code, int timeoutTicks) {
    return new CNimboBoardCommand(code, timeoutTicks);
}

CBoardIdentifier CNimboBoard::GetBoardIdentifier() { return CBoardIdentifier(kBoardKindNimbo, GetModel()); }

void CNimboBoard::AskDiscover() { Post(kNimboReset); }
void CNimboBoard::AskReconnect() { StartCommand(CreateLaserCommand(kNimboReset, 0)); }
void CNimboBoard::AskBoardInfo() { Post(kBoardInfo); }

// SetLaserTimeout brackets its own command with the mode switches, and sends nothing if the value
// is already stored.
void CNimboBoard::ResetBoard() {
    Post(kNimboSevenBitOff);
    SendQueryIdealHeights();
    SetLaserTimeout(BoardSettings::Current().mLaserTimeout);
    Post(kNimboSevenBitOn);
}

void CNimboBoard::SetLaserTimeout(int value) {
    if (value == GetLaserTimeout()) return;
    StoreLaserTimeout(value);
    Post(kNimboSevenBitOff);
    // The value goes low byte first: 600, or 0x0258, is sent as 0x58, 0x02.
    Post(kLaserTimeout, 0, {UInt8(value & 0xFF), UInt8((value >> 8) & 0xFF)});
    Post(kNimboSevenBitOn);
}

void CNimboBoard::SendStartRecording() {
    Post(kNimboSevenBitOn);
    // The working status is broadcast only when the board was marked asleep, so a repeated start
    // does not announce it again.
    if (BoardIsAsleep()) {
        ClearAsleep();
        BroadcastMessage(msg_PhysicalBoardStatus, StatusPayload(kRecordWorking));
    }
}

void CNimboBoard::SendStopRecording() {
    Post(kNimboSevenBitOff);
    Post(kNimboStop);
}

void CNimboBoard::SendFinalCommands() { SendStopRecording(); }
void CNimboBoard::ClearedStall() { Post(kNimboSevenBitOn); }

void CNimboBoard::BoardSound(int) { GetBoardHost().SysBeep(1); }

void CNimboBoard::BoardErrorSound(int) {
    GetBoardHost().SysBeep(1);
    GetBoardHost().SysBeep(1);
}

void CNimboBoard::AdjustBoardExtents(double& physicalWidth, int& x0, int& y0, int& x1, int& y1) {
    physicalWidth = kPhysicalWidth;
    x0 = kX0;
    y0 = kY0;
    x1 = kX1;
    y1 = kY1;
}

CPhysicalBoard* BoardKinds::MakeNimboBoardProbe(CPort* port) { return new CNimboBoard(port); }
