/*
 * Links a port's input to a board: ParseData feeds the parser, and the parser calls back into the
 * private sink methods here, which forward to the board in mBoard. Each of them loads that pointer
 * once, so the null check and the call use the same board even if SetBoard runs in between.
 */
#include "CTouchBoardInputHandler.h"

#include "CPhysicalBoard.h"

CTouchBoardInputHandler::CTouchBoardInputHandler(CPort* port)
    : CPortInputHandler(port, true),
      mParser(*this),
      mRestore([this](EBoardAction action) { Button_Interrupt(action); }) {
    // The flag is global; left over from earlier input, it would start a pen restore at the first
    // pen-up.
    gHackIsMerrowindErasing.store(0);
}

// Stop has to run here, while the parser and restore task still exist and virtual calls still
// reach this class.
CTouchBoardInputHandler::~CTouchBoardInputHandler() { Stop(); }

void CTouchBoardInputHandler::ParseData(unsigned char* data, int length) { mParser.Parse(data, length); }

void CTouchBoardInputHandler::Pen_Interrupt(bool down, int x, int y) {
    if (CPhysicalBoard* board = mBoard.load(std::memory_order_acquire)) board->Pen_Interrupt(down, x, y);
}

void CTouchBoardInputHandler::Response_Interrupt(UInt16 code, UInt8* data, int length) {
    if (CPhysicalBoard* board = mBoard.load(std::memory_order_acquire)) board->Response_Interrupt(code, data, length);
}

void CTouchBoardInputHandler::Button_Interrupt(EBoardAction action) {
    if (CPhysicalBoard* board = mBoard.load(std::memory_order_acquire)) board->Button_Interrupt(action);
}

void CTouchBoardInputHandler::TouchPad_Interrupt(int dx, int dy, bool firstButton, bool secondButton) {
    if (CPhysicalBoard* board = mBoard.load(std::memory_order_acquire))
        board->TouchPad_Interrupt(dx, dy, firstButton, secondButton);
}
