// What a document needs of the board manager: the live page it owns, the
// change counter of that page at the last snapshot, and the pen line type
// that new ink takes. The application hands the board manager over through
// this interface.
#pragma once

#include "ToolboxTypes.h"

class CPenList;
class LBroadcaster;

class ALiveBoard {
public:
    virtual ~ALiveBoard() = default;
    virtual CPenList& GetLivePage() = 0;
    virtual SInt32 GetSnapChangeCount() const = 0;
    virtual void SetSnapChangeCount(SInt32 count) = 0;
    virtual void SetPenLineType(OSType lineType) = 0;
    // Announces live ink (msg_LiveInkArriving), which ends a replay of the live page; nullptr for none.
    virtual LBroadcaster* GetBroadcaster() { return nullptr; }
};
