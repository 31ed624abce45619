// One command of the touch-board protocol: it writes SOH, its text and CR,
// sends its data text once the board has answered, and follows the board's
// replies to done by its kind. The driver hears of identification, geometry,
// wireless state and calibration through CTouchCommandTarget.
#pragma once

#include <string>

#include "CBoardCommand.h"

// What a touch command reports to the board it runs on.
class CTouchCommandTarget {
public:
    virtual ~CTouchCommandTarget() = default;
    virtual void HandleAcknowledge(unsigned char* data, int length) = 0;
    virtual void HandleBoardInfo(unsigned char* data, int length) = 0;
    virtual bool HandleWirelessState(unsigned char* data, int length) = 0;
    virtual int GetCalibrationState() const = 0;
    virtual void SetCalibrationState(int state) = 0;
    virtual void SetCalibrationResult(bool ok) = 0;
};

class CTouchBoardCommand : public CBoardCommand {
public:
    enum EKind : SInt32 { kReset = 0, kQuery = 1, kSetWithData = 2, kBoardInfo = 3, kCalibration = 4 };
    enum EReplyKind : SInt32 {
        kReplyNone = 0,
        kReplyBoardInfo = 1,
        kReplyAcknowledge = 2,
        kReplyKeepAlive = 3,
        kReplyCalibration = 4,
        kReplyWirelessState = 5,
    };

    CTouchBoardCommand(std::string command, std::string data, EKind kind, EReplyKind replyKind);
    ~CTouchBoardCommand() override = default;

    void StartCommandSelf(CPort* port) override;
    bool HandleResponse(CPhysicalBoard* board, UInt16 code, unsigned char* data, int length) override;
    // A calibration waits for the user's touches as long as the dialog runs.
    bool TimedOut() override;
    UInt32 TicksUntilWanted() override;

    // Ends the command unfinished; the board deletes it on its next pass.
    void Abandon() { Finish(false); }

    const std::string& GetCommandText() const { return mCommand; }
    const std::string& GetDataText() const { return mData; }
    EKind GetKind() const { return mKind; }
    EReplyKind GetReplyKind() const { return mReplyKind; }

private:
    bool Follow(CPhysicalBoard* board, UInt16 code, unsigned char* data, int length);
    void Finish(bool ok) {
        mDone = true;
        mOK = ok;
    }
    bool Refuse() {
        mError = true;
        mDone = true;
        return false;
    }

    std::string mCommand;
    std::string mData;
    EKind mKind;
    EReplyKind mReplyKind;
    UInt8 mFirstReplyCode = 0;
    bool mFirstCalibrationReply = false;
    bool mSecondCalibrationReply = false;
};
