// One command of the laser-board protocol: 0xFF, its code and its data, done
// when a reply with its id arrives. The stop-recording and time-out commands
// count a missing reply as success; the sound commands are done once written.
// The Nimbo board derives its framing from it.
#pragma once

#include <vector>

#include "CBoardCommand.h"

class CLaserBoardCommand : public CBoardCommand {
public:
    CLaserBoardCommand(int code, int timeoutTicks, std::vector<UInt8> data = {});

    virtual int GetCommandID() const { return mCode; }
    virtual void SetCommandID(int code) { mCode = code; }
    const std::vector<UInt8>& GetData() const { return mData; }
    void SetData(std::vector<UInt8> data) { mData = std::move(data); }

    void Idle(CPort* port) override;
    void StartCommandSelf(CPort* port) override;
    bool HandleResponse(CPhysicalBoard* board, UInt16 id, unsigned char* data, int length) override;

protected:
    // Whether a reply with this id completes the command.
    virtual bool IsReply(UInt16 id) const;
    // The board reads what the completing reply carries.
    virtual void HandOver(CPhysicalBoard* board, unsigned char* data, int length);
    void Finish() {
        mDone = true;
        mOK = true;
    }

    int mCode;
    std::vector<UInt8> mData;
};
