// The board manager as the documents and the board views see it: its live
// page, the change count at the last snapshot, the pen line type, the shape
// of the configured board's button strip and its broadcasts.
#pragma once

#include "ALiveBoard.h"
#include "ViewServices.h"

class CWhiteboard;

class CLiveBoardLink : public ALiveBoard {
public:
    explicit CLiveBoardLink(CWhiteboard& inBoard) : mBoard(inBoard) {}
    CPenList& GetLivePage() override;
    SInt32 GetSnapChangeCount() const override;
    void SetSnapChangeCount(SInt32 inCount) override;
    void SetPenLineType(OSType inLineType) override;

private:
    CWhiteboard& mBoard;
};

class CBoardManagerLink : public ABoardManager {
public:
    explicit CBoardManagerLink(CWhiteboard& inBoard) : mBoard(inBoard) {}
    CPenList* GetLivePage() override;
    SButtonStrip GetButtonStrip() const override;
    LBroadcaster* GetBroadcaster() override;

private:
    CWhiteboard& mBoard;
};
