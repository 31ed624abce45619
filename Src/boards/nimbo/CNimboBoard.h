// The Nimbo board, a variant of the laser-tracked board: the same driver,
// readings and preferences with its own command framing, start and stop
// sequences and reset handshake, a parser that also reads seven-bit coordinate
// packets, a fixed writing area, no soft keys and no modem lines, and sounds
// played on the computer.
#pragma once

#include "CLaserBoard.h"
#include "CLaserBoardCommand.h"

// A Nimbo command: a header byte 0xC0 with the data count, the code and the
// data; the reset (1002) and stop (1004) commands are fixed seven-byte frames.
// The reset waits 240 ticks for its frame, then sends C0 FF and waits 180 more
// for the 0xFF reply; the keep-alive is sent up to three times.
class CNimboBoardCommand : public CLaserBoardCommand {
public:
    static constexpr int kResetFirstTicks = 240;
    static constexpr int kResetSecondTicks = 180;
    static constexpr int kKeepAliveTicks = 120;
    static constexpr int kKeepAliveResends = 2;

    using CLaserBoardCommand::CLaserBoardCommand;

    void Idle(CPort* port) override;
    void StartCommandSelf(CPort* port) override;

protected:
    bool IsReply(UInt16 id) const override;
    void HandOver(CPhysicalBoard* board, unsigned char* data, int length) override;

private:
    static void WriteFrame(CPort* port, int code);
};

class CNimboBoard : public CLaserBoard {
public:
    // The fixed writing area, whatever the board reports.
    static constexpr double kPhysicalWidth = 36.0;
    static constexpr int kX0 = 0;
    static constexpr int kY0 = 300;
    static constexpr int kX1 = 4110;
    static constexpr int kY1 = 2900;

    explicit CNimboBoard(CPort* port);

    void ResetBoard() override;
    void ClearedStall() override;
    void SendFinalCommands() override;
    void SendStartRecording() override;
    void SendStopRecording() override;
    void AskReconnect() override;
    void AskDiscover() override;
    void AskBoardInfo() override;
    CBoardIdentifier GetBoardIdentifier() override;
    void BoardSound(int sound) override;
    void BoardErrorSound(int sound) override;
    bool IsBoardAction(int, int, int*) override { return false; }
    bool AllowTwiddling() override { return false; }
    void AdjustBoardExtents(double& physicalWidth, int& x0, int& y0, int& x1, int& y1) override;
    void SetLaserTimeout(int value) override;
    CLaserBoardCommand* CreateLaserCommand(int code, int timeoutTicks) override;
};
