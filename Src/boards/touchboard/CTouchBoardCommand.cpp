/*
 * Sends one protocol command and steps through the board's answers. StartCommandSelf writes the
 * command line; each reply then enters HandleResponse, where Follow interprets it by mKind and by
 * mStep, the number of replies seen before it. Follow ends the command through Finish or Refuse,
 * and the data text of a kSetWithData command leaves from there, not from the start. Results for
 * the driver go to the board if it implements CTouchCommandTarget.
 */
#include "CTouchBoardCommand.h"

#include "CPhysicalBoard.h"
#include "CPort.h"
#include "CTouchBoardInputHandler.h"
#include "LPeriodical.h"
#include "TouchBoardWire.h"

CTouchBoardCommand::CTouchBoardCommand(std::string command, std::string data, EKind kind, EReplyKind replyKind)
    : mCommand(std::move(command)), mData(std::move(data)), mKind(kind), mReplyKind(replyKind) {}

void CTouchBoardCommand::StartCommandSelf(CPort* port) {
    port->Write(char(TouchWire::kSOH));
    port->Write(mCommand.c_str());
    port->Write(char(TouchWire::kCR));
    // The wireless state is one raw byte behind the "0" line. With the length announced, the
    // parser hands over both as a single reply; otherwise the bare "0" would be taken as the whole
    // answer, without data.
    if (mReplyKind == kReplyWirelessState) {
        if (auto* handler = dynamic_cast<CTouchBoardInputHandler*>(port->GetInputHandler()))
            handler->SetExpectedRawLength(1);
    }
}

bool CTouchBoardCommand::HandleResponse(CPhysicalBoard* board, UInt16 code, unsigned char* data, int length) {
    bool mine = Follow(board, code, data, length);
    if (mDone) mReplyCode = code;
    // Raised only after Follow has run, so Follow sees step 0 for the first reply.
    ++mStep;
    ResetTimeout();
    return mine;
}

bool CTouchBoardCommand::Follow(CPhysicalBoard* board, UInt16 code, unsigned char* data, int length) {
    auto* target = dynamic_cast<CTouchCommandTarget*>(board);
    const bool success = code == TouchWire::kReplySuccess;
    if (mStep > 2) return true;
    switch (mKind) {
        case kReset:
        case kQuery:
            if (mStep != 0) return Refuse();
            Finish(success);
            if (target && mReplyKind == kReplyAcknowledge) target->HandleAcknowledge(data, length);
            // Replaces the result Finish stored: success here means the target accepted the byte,
            // whatever the reply code was.
            if (mReplyKind == kReplyWirelessState) mOK = target && target->HandleWirelessState(data, length);
            return true;
        case kSetWithData:
            if (mStep == 0) {
                // Abandon may have set mDone already; then no data is sent for the ended command.
                if (!mDone && board && board->GetPort()) board->GetPort()->Write(mData.c_str());
                return true;
            }
            if (mStep == 1) {
                Finish(success);
                return true;
            }
            return Refuse();
        case kBoardInfo:
            if (mStep == 0) {
                mFirstReplyCode = UInt8(code);
                return true;
            }
            if (mStep == 1) {
                // The parser gives data lines code 0 and one-character lines their character, so a
                // nonzero code is a status where data was due.
                if (code != 0) return Refuse();
                if (target) target->HandleBoardInfo(data, length);
                return true;
            }
            Finish(success);
            return true;
        case kCalibration:
            // Calibration takes three replies: the first sets state 2, the second adds one, the
            // third returns to 0 and reports true only if the last two were both kReplyPositive.
            if (mStep == 0) {
                mFirstCalibrationReply = mSecondCalibrationReply = false;
                if (target) target->SetCalibrationState(2);
            } else if (mStep == 1) {
                mFirstCalibrationReply = code == TouchWire::kReplyPositive;
                if (target) target->SetCalibrationState(target->GetCalibrationState() + 1);
            } else {
                mSecondCalibrationReply = code == TouchWire::kReplyPositive;
                Finish(mFirstCalibrationReply && mSecondCalibrationReply);
                if (target) {
                    target->SetCalibrationState(0);
                    target->SetCalibrationResult(mDone && mOK);
                }
            }
            return true;
    }
    return true;
}

bool CTouchBoardCommand::TimedOut() { return mKind != kCalibration && CBoardCommand::TimedOut(); }

UInt32 CTouchBoardCommand::TicksUntilWanted() {
    // Must agree with TimedOut: an unfinished calibration has no deadline to wake up for, and once
    // done it follows the base class again.
    return mKind == kCalibration && !mDone ? LPeriodical::kNoDeadline : CBoardCommand::TicksUntilWanted();
}
