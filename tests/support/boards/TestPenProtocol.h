// The small wire protocol serial-peer speaks for the engine's tests: pen
// packets 'P', down, x (2 bytes), y (2 bytes), and replies 'R', code. The
// parser keeps a partial packet between reads, as board parsers do.
#pragma once

#include "CPhysicalBoard.h"
#include "CPortInputHandler.h"

class TestPenInputHandler : public CPortInputHandler {
public:
    TestPenInputHandler(CPort* port, CPhysicalBoard** board) : CPortInputHandler(port), mBoard(board) {}
    ~TestPenInputHandler() override { Stop(); }

protected:
    void ParseData(unsigned char* data, int length) override {
        for (int i = 0; i < length; ++i) {
            if (mHave == 0 && data[i] != 'P' && data[i] != 'R') continue;  // resynchronise
            mPacket[mHave++] = data[i];
            if (mPacket[0] == 'R' && mHave == 2) {
                (*mBoard)->Response_Interrupt(mPacket[1], nullptr, 0);
                mHave = 0;
            } else if (mPacket[0] == 'P' && mHave == 6) {
                (*mBoard)->Pen_Interrupt(mPacket[1] != 0, (mPacket[2] << 8) | mPacket[3],
                                         (mPacket[4] << 8) | mPacket[5]);
                mHave = 0;
            }
        }
    }
    void StartSelf() override { mHave = 0; }
    void StopSelf() override {}

private:
    CPhysicalBoard** mBoard;
    unsigned char mPacket[6] = {};
    int mHave = 0;
};
