/*
 * Sends one board command as a frame and decides when it is over. Starting it writes the frame;
 * then the write itself, a matching reply or, for two of the codes, a time-out finishes it. Only a
 * matching reply is handed to the board object, by the command's code.
 */
#include "CLaserBoardCommand.h"

#include "CLaserBoard.h"
#include "CPort.h"
#include "LaserBoardWire.h"

using namespace LaserWire;

CLaserBoardCommand::CLaserBoardCommand(int code, int timeoutTicks, std::vector<UInt8> data)
    : mCode(code), mData(std::move(data)) {
    SetTimeoutTicks(timeoutTicks > 0 ? timeoutTicks : kDefaultTimeoutTicks);
}

void CLaserBoardCommand::StartCommandSelf(CPort* port) {
    port->Write(kCommandFrame);
    // Just the low byte of the code goes out, while IsReply compares the whole code with the
    // reply's id.
    port->Write(UInt8(mCode & 0xFF));
    for (UInt8 b : mData) port->Write(b);
    if (CompletesWhenWritten(mCode)) Finish();
}

void CLaserBoardCommand::Idle(CPort*) {
    if ((mCode == kStopRecording || mCode == kLaserTimeout) && !mDone && TimedOut()) Finish();
}

bool CLaserBoardCommand::IsReply(UInt16 id) const {
    if (mCode == kLaserTimeout) return id == kTimeoutAccepted || id == kTimeoutAcceptedOther || id == kLaserTimeout;
    return id == mCode;
}

bool CLaserBoardCommand::HandleResponse(CPhysicalBoard* board, UInt16 id, unsigned char* data, int length) {
    // A reply with another id leaves the command open, although mOK is set either way; mDone tells
    // the two apart.
    mDone = IsReply(id);
    mOK = true;
    mReplyCode = 0;
    if (mDone) HandOver(board, data, length);
    return mDone;
}

void CLaserBoardCommand::HandOver(CPhysicalBoard* board, unsigned char* data, int length) {
    auto* laser = dynamic_cast<CLaserBoard*>(board);
    if (!laser) return;
    switch (mCode) {
        case kBoardInfo:
            laser->HandleBoardInfo(data, length);
            return;
        case kModel:
            laser->HandleAcknowledge(data, length);
            return;
        case kStandby:
            laser->HandleStandby();
            return;
        case kIdealHeights:
            laser->HandleIdealHeights(data, length);
            return;
        default:
            return;
    }
}
