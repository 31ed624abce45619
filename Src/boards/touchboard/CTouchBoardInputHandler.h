// The input handler of every port that speaks the touch-board protocol (touch
// boards, panels, the remote receiver): each read goes through the protocol
// parser, whose results it hands to its board's interrupt entries.
#pragma once

#include <atomic>

#include "CPenRestoreTask.h"
#include "CPortInputHandler.h"
#include "CTouchBoardParser.h"

class CPhysicalBoard;

class CTouchBoardInputHandler : public CPortInputHandler, private CTouchBoardParser::Sink {
public:
    explicit CTouchBoardInputHandler(CPort* port);
    ~CTouchBoardInputHandler() override;

    // The board whose entries the parser calls; nil drops the input. Set by
    // the board once it is built.
    void SetBoard(CPhysicalBoard* board) { mBoard.store(board, std::memory_order_release); }

    // Announced by a command whose reply carries raw bytes after its "0".
    void SetExpectedRawLength(int length) { mParser.SetExpectedRawLength(length); }
    int GetExpectedRawLength() const { return mParser.GetExpectedRawLength(); }

    static bool RemoteEventPassesFilter(long device) { return CTouchBoardParser::RemoteEventPassesFilter(device); }

protected:
    void ParseData(unsigned char* data, int length) override;
    void StartSelf() override { mParser.Reset(); }
    void StopSelf() override {}

private:
    void Pen_Interrupt(bool down, int x, int y) override;
    void Response_Interrupt(UInt16 code, UInt8* data, int length) override;
    void Button_Interrupt(EBoardAction action) override;
    void TouchPad_Interrupt(int dx, int dy, bool firstButton, bool secondButton) override;
    void StartPenRestore(EBoardAction action) override { mRestore.Start(action); }
    void CancelPenRestore() override { mRestore.Cancel(); }

    std::atomic<CPhysicalBoard*> mBoard{nullptr};
    CTouchBoardParser mParser;
    CPenRestoreTask mRestore;
};
